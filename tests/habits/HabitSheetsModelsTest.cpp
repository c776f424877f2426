/*
 * Drives the habit sheets' models and the home card model directly, with no window, against a
 * HabitSheetsWorld that supplies the store, clock, environment and recorded events. A test usually
 * writes to the store first, then builds a tracker view model and hands it to the picker or sheet
 * model through setViewModel. Results are read back as the variant maps that the models expose,
 * and checked again in the store or in the event list. The tests with dates rely on the world's
 * today being 18 March 2026. Tests that read translated texts also create a KitTestEnvironment,
 * which holds the selected language.
 */
#include "HabitSheetsTestSupport.h"

#include "habits/HabitDatePickerModel.h"
#include "habits/HabitTrackerViewModel.h"
#include "habits/HomeHabitCardModel.h"
#include "habits/PrayerSubHabitInfoModel.h"
#include "habits/PrayerSubHabits.h"
#include "habits/PrayerSubHabitsSheetModel.h"

#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Looks a day up by its number in the displayed month. A number the month doesn't have gives an
// empty map, in which every flag reads false and the progress reads 0, so ask only for days that
// the month contains.
QVariantMap cellOf(const HabitDatePickerModel& picker, int dayNumber)
{
    for (const QVariant& cell : picker.cells()) {
        const QVariantMap map = cell.toMap();
        // The empty flag is tested first because the cells that pad the first week belong to no
        // day.
        if (!map.value("empty").toBool() && map.value("number").toInt() == dayNumber)
            return map;
    }
    return {};
}

// Counts the padding before day 1, which is also the weekday offset of the first with Monday as 0:
// a month that starts on a Thursday gives 3, one that starts on a Sunday gives 6.
int leadingEmptyCells(const HabitDatePickerModel& picker)
{
    int count = 0;
    for (const QVariant& cell : picker.cells()) {
        // Stops at the first real day, so an empty cell after the month's days would not be
        // counted.
        if (!cell.toMap().value("empty").toBool())
            break;
        ++count;
    }
    return count;
}

} // namespace

// Pins both sides of each limit. A limit belongs to the lower band: 1 of 4 (0.25) is still "Good
// start!" while 26 of 100 is "Making progress!", and 3 of 4 (0.75) stays below "Almost there!",
// which 19 of 25 (0.76) reaches.
TEST(HomeHabitCard, BandsByProgress)
{
    const struct {
        int completed, total;
        const char* message;
        const char* action;
        // The two flags don't follow the message alone. The arrow shows only while nothing is
        // done, and green begins at one half, so 26 of 100 and 1 of 2 share their texts but differ
        // in colour.
        bool arrow, green;
        // Expected after clamping: 6 of 5 gives 1, -1 of 5 gives 0, and a total of 0 gives 0
        // rather than a division by zero.
        double progress;
    } cases[] = {
        {0, 0, "Ready to start your day?", "Tap to begin", true, false, 0},
        {0, 5, "Ready to start your day?", "Tap to begin", true, false, 0},
        {1, 5, "Good start!", "Keep going! 💪", false, false, 0.2},
        {1, 4, "Good start!", "Keep going! 💪", false, false, 0.25},
        {26, 100, "Making progress!", "You're building momentum! 🌟", false, false, 0.26},
        {1, 2, "Making progress!", "You're building momentum! 🌟", false, true, 0.5},
        {51, 100, "You're doing great today!", "Keep it up! 🔥", false, true, 0.51},
        {3, 4, "You're doing great today!", "Keep it up! 🔥", false, true, 0.75},
        {19, 25, "Almost there!", "Just a little more! 🏆", false, true, 0.76},
        {5, 5, "MashaAllah! All done!", "Perfect day! ⭐", false, true, 1},
        {6, 5, "MashaAllah! All done!", "Perfect day! ⭐", false, true, 1},
        {-1, 5, "Ready to start your day?", "Tap to begin", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.completed << " of " << c.total);
        const HomeHabitCardModel::Band band = HomeHabitCardModel::band(c.completed, c.total);
        // The texts hold emoji, so the narrow literals have to be read as UTF-8.
        EXPECT_EQ(band.message, QString::fromUtf8(c.message));
        EXPECT_EQ(band.callToAction, QString::fromUtf8(c.action));
        EXPECT_EQ(band.showsArrow, c.arrow);
        EXPECT_EQ(band.isGreen, c.green);
        EXPECT_DOUBLE_EQ(band.progress, c.progress);
    }
}

TEST(HomeHabitCard, CountsTodaysTrackedHabitsOnEveryRefresh)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    // With nothing tracked, both counts are 0.
    HomeHabitCardModel empty(&world.environment);
    EXPECT_EQ(empty.completed(), 0);
    EXPECT_EQ(empty.total(), 0);

    const QDateTime added(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc());
    for (const char* id : {"fajr_prayer", "dhuhr_prayer", "reading"})
        ASSERT_TRUE(world.store->saveSelectedHabit({QString::fromLatin1(id), QStringLiteral("x"), false, added}));
    // Only this completion counts at first: the next one is for yesterday, and the one after it is
    // for an untracked habit. That makes 1 of 3.
    ASSERT_TRUE(world.store->setCompletion(QStringLiteral("fajr_prayer"), QDate(2026, 3, 18), true));
    ASSERT_TRUE(world.store->setCompletion(QStringLiteral("reading"), QDate(2026, 3, 17), true));
    // A completion of a habit no longer tracked does not count.
    ASSERT_TRUE(world.store->setCompletion(QStringLiteral("gone"), QDate(2026, 3, 18), true));

    // The counts are right straight after construction, without a call to refresh().
    HomeHabitCardModel card(&world.environment);
    EXPECT_EQ(card.completed(), 1);
    EXPECT_EQ(card.total(), 3);
    int changes = 0;
    QObject::connect(&card, &HomeHabitCardModel::countsChanged, [&] { ++changes; });
    // The write makes it 2 of 3, and the card is then told to read again through refresh().
    ASSERT_TRUE(world.store->setCompletion(QStringLiteral("reading"), QDate(2026, 3, 18), true));
    card.refresh();
    EXPECT_EQ(card.completed(), 2);
    EXPECT_EQ(changes, 1);
    // Nothing has changed since the last refresh, so the signal must stay silent; it reports a
    // change of counts, not a refresh.
    card.refresh();
    EXPECT_EQ(changes, 1);
}

TEST(HabitDatePicker, MonthsStartOnMondayAndMoveByOneMonth)
{
    HabitSheetsWorld world;
    // Today is Wednesday 18 March 2026; the tracker shows 31 January 2026.
    world.clock.setNow(QDateTime(QDate(2026, 3, 18), QTime(9, 0), QTimeZone::utc()));
    // Built after the clock is set, so that its idea of today is the 18th.
    HabitTrackerViewModel tracker(&world.environment);
    tracker.setSelectedDate(QDate(2026, 1, 31));
    HabitDatePickerModel picker(&world.environment);
    picker.setViewModel(&tracker);
    EXPECT_EQ(picker.selection(), QDate(2026, 1, 31));
    // The displayed month is kept as a full date with its day, not as the first of the month,
    // which is why the steps below can shorten it.
    EXPECT_EQ(picker.displayedMonth(), QDate(2026, 1, 31));
    EXPECT_EQ(picker.title(), QStringLiteral("January 2026"));
    // 1 January 2026 is a Thursday: three empty cells, then 31 days.
    EXPECT_EQ(leadingEmptyCells(picker), 3);
    // The grid ends with the last day; no empty cells fill up the final week.
    EXPECT_EQ(picker.cells().size(), 3 + 31);
    EXPECT_TRUE(cellOf(picker, 31).value("isSelected").toBool());

    // Forward from the 31st shows February (its last day stands in); the marked day stays.
    picker.nextMonth();
    // February has no 31st, so the day is cut to 28.
    EXPECT_EQ(picker.displayedMonth(), QDate(2026, 2, 28));
    EXPECT_EQ(picker.title(), QStringLiteral("February 2026"));
    EXPECT_EQ(leadingEmptyCells(picker), 6); // 1 February 2026 is a Sunday
    EXPECT_EQ(picker.selection(), QDate(2026, 1, 31));
    // The shortened day is not restored on the way back: 28 February goes to 28 January and then
    // to 28 December, across the year's end.
    picker.previousMonth();
    picker.previousMonth();
    EXPECT_EQ(picker.displayedMonth(), QDate(2025, 12, 28));
    // June 2026 starts on a Monday: no empty cell.
    for (int i = 0; i < 6; ++i)
        picker.nextMonth();
    // Six steps on from December 2025, still on the 28th.
    EXPECT_EQ(picker.displayedMonth(), QDate(2026, 6, 28));
    EXPECT_EQ(leadingEmptyCells(picker), 0);
    const QVariantMap next{{"direction", QStringLiteral("next")}};
    const QVariantMap previous{{"direction", QStringLiteral("previous")}};
    // One event for each of the nine moves, in order: one forward, two back, six forward.
    EXPECT_EQ(world.events(QStringLiteral("habit_date_picker_month_changed")),
              (QList<QVariantMap>{next, previous, previous, next, next, next, next, next, next}));
    // After all the moves the marked day is still the one taken from the tracker.
    EXPECT_EQ(picker.selection(), QDate(2026, 1, 31));
}

TEST(HabitDatePicker, DaysAfterTodayCannotBeMarkedAndTodayCan)
{
    HabitSheetsWorld world;
    HabitTrackerViewModel tracker(&world.environment);
    tracker.setSelectedDate(QDate(2026, 3, 10));
    HabitDatePickerModel picker(&world.environment);
    picker.setViewModel(&tracker);

    // A copy taken before any marking; later states are read through fresh calls to cellOf.
    const QVariantMap today = cellOf(picker, 18);
    EXPECT_TRUE(today.value("isToday").toBool());
    EXPECT_FALSE(today.value("isFuture").toBool());
    EXPECT_TRUE(cellOf(picker, 19).value("isFuture").toBool());
    // A refused day returns false and leaves the earlier mark in place.
    EXPECT_FALSE(picker.select(QStringLiteral("2026-03-19")));
    EXPECT_EQ(picker.selection(), QDate(2026, 3, 10));
    // Today is the last day that can be marked. The mark moves, so the 10th loses it.
    EXPECT_TRUE(picker.select(QStringLiteral("2026-03-18")));
    EXPECT_TRUE(cellOf(picker, 18).value("isSelected").toBool());
    EXPECT_FALSE(cellOf(picker, 10).value("isSelected").toBool());
    // Text that is not an ISO date is refused in the same way as a future day.
    EXPECT_FALSE(picker.select(QStringLiteral("not a day")));
    // Marking changes nothing outside the picker and records nothing.
    EXPECT_EQ(tracker.selectedDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(world.events(QStringLiteral("habit_date_picker_month_changed")).isEmpty());
}

// Here a limit belongs to the upper band, unlike in the home card's texts: 0.75 already has the
// colour of 1.0, while 0.74 has that of 0.5.
TEST(HabitDatePicker, RingColoursByProgress)
{
    const struct {
        double progress;
        // The values carry no alpha bits. QColor ignores alpha when built from a QRgb, so they
        // compare as opaque colours.
        QRgb light, dark;
    } cases[] = {{1.0, 0x29B373, 0x1A804D}, {0.75, 0x29B373, 0x1A804D}, {0.74, 0x338CF2, 0x2659B3},
                 {0.5, 0x338CF2, 0x2659B3}, {0.25, 0xFFC73F, 0xD99A2E}, {0.1, 0xFF5252, 0xBF2E2E}};
    for (const auto& c : cases) {
        EXPECT_EQ(HabitDatePickerModel::ringColor(c.progress, false), QColor(c.light)) << c.progress;
        EXPECT_EQ(HabitDatePickerModel::ringColor(c.progress, true), QColor(c.dark)) << c.progress;
    }
}

// A day's progress is its completions over the tracked habits: one of four prayers on the 5th
// gives 0.25, and the 6th, with no completion, gives 0. The tracker is given no date, so the
// picker opens on today's month, March.
TEST(HabitDatePicker, EachDayCarriesItsMonthsProgress)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const QDateTime added(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc());
    for (const char* id : {"fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer"})
        ASSERT_TRUE(world.store->saveSelectedHabit({QString::fromLatin1(id), QStringLiteral("prayers"), true, added}));
    ASSERT_TRUE(world.store->setCompletion(QStringLiteral("fajr_prayer"), QDate(2026, 3, 5), true));
    HabitTrackerViewModel tracker(&world.environment);
    HabitDatePickerModel picker(&world.environment);
    picker.setViewModel(&tracker);
    EXPECT_DOUBLE_EQ(cellOf(picker, 5).value("progress").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(cellOf(picker, 6).value("progress").toDouble(), 0);
}

TEST(PrayerSubHabitsSheet, TicksGoThroughTheTrackerAndEachToggleIsRecorded)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    HabitTrackerViewModel tracker(&world.environment);
    // A day other than today, so the checks below show that the sheet works on the tracker's day
    // and not on the clock's.
    tracker.setSelectedDate(QDate(2026, 3, 17));
    tracker.openPrayerSubHabits(QStringLiteral("fajr_prayer"));
    // A tick of the same prayer on another day never shows.
    ASSERT_TRUE(world.store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), QDate(2026, 3, 16),
                                                   QStringLiteral("prayed_adhkar"), true));

    // The tracker must already hold the prayer and the day, and the sheet must have its view
    // model, before open() reads them and records the opening.
    PrayerSubHabitsSheetModel sheet(&world.environment);
    sheet.setViewModel(&tracker);
    sheet.open();
    EXPECT_EQ(sheet.habitId(), QStringLiteral("fajr_prayer"));
    EXPECT_EQ(sheet.day(), QStringLiteral("2026-03-17"));
    const QVariantList rows = sheet.rows();
    ASSERT_EQ(rows.size(), 3);
    const char* const types[] = {"prayed_in_masjid", "prayed_adhkar", "recited_ayatul_kursi"};
    const char* const symbols[] = {"building.columns", "hands.and.sparkles", "book.closed"};
    // The order of the rows is fixed. All three start unticked, although prayed_adhkar is stored
    // as done for the 16th.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i).toMap().value("type").toString(), QString::fromLatin1(types[i]));
        EXPECT_EQ(rows.at(i).toMap().value("symbol").toString(), QString::fromLatin1(symbols[i]));
        EXPECT_FALSE(rows.at(i).toMap().value("ticked").toBool());
    }
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_sub_sheet_opened")),
              (QList<QVariantMap>{{{"habitId", QStringLiteral("fajr_prayer")}}}));

    // On and off again. Each toggle returns true, and the row read afterwards shows the new state.
    EXPECT_TRUE(sheet.toggle(QStringLiteral("prayed_adhkar")));
    EXPECT_TRUE(sheet.rows().at(1).toMap().value("ticked").toBool());
    EXPECT_TRUE(sheet.toggle(QStringLiteral("prayed_adhkar")));
    EXPECT_FALSE(sheet.rows().at(1).toMap().value("ticked").toBool());
    const auto stored = world.store->subHabitCompletionsOf(QStringLiteral("fajr_prayer"), QDate(2026, 3, 17));
    // Unticking keeps the stored entry and sets it to not completed, so one entry is left rather
    // than none. The tick of the 16th is not among them because the query names the day.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored.first().isCompleted);
    const QVariantMap adhkar{{"habitId", QStringLiteral("fajr_prayer")}, {"subHabitType", QStringLiteral("prayed_adhkar")}};
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_sub_completed")), (QList<QVariantMap>{adhkar}));
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_sub_uncompleted")), (QList<QVariantMap>{adhkar}));
    // The type is matched exactly, including case; an unknown one returns false.
    EXPECT_FALSE(sheet.toggle(QStringLiteral("Prayed_adhkar")));

    // A refused write: reported, the row unchanged, nothing recorded.
    ASSERT_TRUE(world.refuseWrites());
    EXPECT_FALSE(sheet.toggle(QStringLiteral("prayed_in_masjid")));
    EXPECT_FALSE(sheet.errorMessage().isEmpty());
    EXPECT_FALSE(sheet.rows().at(0).toMap().value("ticked").toBool());
    // Still the one event from the first tick: neither the unknown type nor the refused write
    // added another.
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_sub_completed")).size(), 1);
}

TEST(PrayerSubHabitsSheet, TheTitleIsThePrayersNameOrItsId)
{
    HabitSheetsWorld world;
    HabitTrackerViewModel tracker(&world.environment);
    PrayerSubHabitsSheetModel sheet(&world.environment);
    sheet.setViewModel(&tracker);
    // An id that the catalogue doesn't know falls back to the id itself, so the title is not
    // blank.
    tracker.openPrayerSubHabits(QStringLiteral("not_a_catalogue_id"));
    sheet.open();
    EXPECT_EQ(sheet.habitName(), QStringLiteral("not_a_catalogue_id"));
    // Changing the prayer on the tracker is followed by a new open(), after which the sheet shows
    // the new name.
    tracker.openPrayerSubHabits(QStringLiteral("fajr_prayer"));
    sheet.open();
    EXPECT_NE(sheet.habitName(), QStringLiteral("fajr_prayer"));
    EXPECT_FALSE(sheet.habitName().isEmpty());
}

TEST(PrayerSubHabitInfo, CardsOfEachDeedAndTheirEvents)
{
    // Declared first, so the language exists before the models that read texts and is destroyed
    // after them.
    KitTestEnvironment kit;
    HabitSheetsWorld world;
    PrayerSubHabitInfoModel info(&world.environment);

    // Reads the cards anew on each call, so it follows the type set just before.
    const auto kinds = [&] {
        QStringList list;
        for (const QVariant& card : info.cards())
            list << card.toMap().value("kind").toString();
        return list;
    };
    info.setSubHabitType(QStringLiteral("prayed_in_masjid"));
    EXPECT_EQ(kinds(), (QStringList{"hadith", "hadith", "hadith"}));
    // For this deed the cards are the explanations themselves, in the same order, with text and
    // source; the note stays empty.
    const auto masjid = PrayerSubHabits::explanations(PrayerSubHabitType::prayedInMasjid);
    ASSERT_EQ(masjid.size(), 3);
    EXPECT_EQ(info.cards().at(2).toMap().value("english").toString(), masjid.at(2).text);
    EXPECT_EQ(info.cards().at(2).toMap().value("reference").toString(), masjid.at(2).source);
    EXPECT_TRUE(info.note().isEmpty());

    info.setSubHabitType(QStringLiteral("prayed_adhkar"));
    // For this deed the cards are six remembrances, and the explanation moves to the note.
    EXPECT_EQ(kinds(), QStringList(6, QStringLiteral("dhikr")));
    QStringList counts;
    for (const QVariant& card : info.cards())
        counts << card.toMap().value("count").toString();
    EXPECT_EQ(counts, (QStringList{"3x", "1x", "33x", "33x", "33x", "1x"}));
    // value(0) gives an empty entry if there is no explanation, so the two sides could match on
    // nothing; the next check rules that out.
    EXPECT_EQ(info.note(), PrayerSubHabits::explanations(PrayerSubHabitType::prayedAdhkar).value(0).text);
    EXPECT_FALSE(info.note().isEmpty());

    info.setSubHabitType(QStringLiteral("recited_ayatul_kursi"));
    EXPECT_EQ(kinds(), (QStringList{"verse", "translation", "hadith"}));
    EXPECT_EQ(info.cards().at(0).toMap().value("reference").toString(), QStringLiteral("Surah Al-Baqarah (2:255)"));
    EXPECT_EQ(info.title(), PrayerSubHabits::title(PrayerSubHabitType::recitedAyatulKursi));

    // Setting the type three times has recorded nothing. Only opened() and done() do, with the
    // type that is set at that moment.
    info.opened();
    info.done();
    const QVariantMap type{{"subHabitType", QStringLiteral("recited_ayatul_kursi")}};
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_info_opened")), (QList<QVariantMap>{type}));
    EXPECT_EQ(world.events(QStringLiteral("habit_prayer_info_closed")), (QList<QVariantMap>{type}));
}

TEST(PrayerSubHabitInfo, TheTextsFollowALanguageChange)
{
    KitTestEnvironment kit;
    HabitSheetsWorld world;
    PrayerSubHabitInfoModel info(&world.environment);
    info.setSubHabitType(QStringLiteral("prayed_in_masjid"));
    const QString englishTitle = info.title();
    const QString englishText = info.cards().at(0).toMap().value("english").toString();
    int changes = 0;
    QObject::connect(&info, &PrayerSubHabitInfoModel::textsChanged, [&] { ++changes; });

    kit.language->setSelectedLanguage(QStringLiteral("ar"));
    // At least one, because a language change may signal more than once.
    EXPECT_GE(changes, 1);
    EXPECT_NE(info.title(), englishTitle);
    // The "english" entry holds the text in the selected language despite its key.
    EXPECT_NE(info.cards().at(0).toMap().value("english").toString(), englishText);
    EXPECT_EQ(info.title(), PrayerSubHabits::title(PrayerSubHabitType::prayedInMasjid));

    // Going back must give exactly the first texts, so nothing of the other language may stay
    // behind in the model.
    kit.language->setSelectedLanguage(QStringLiteral("en"));
    EXPECT_EQ(info.title(), englishTitle);
    EXPECT_EQ(info.cards().at(0).toMap().value("english").toString(), englishText);
}
