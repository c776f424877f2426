// The daily tracker: seeding, the list of the selected day, the day and month progress, removal, the
// category toggles, the prayer sub-habits and refused saves.
#include "HabitTrackerRig.h"
#include "HabitsTestHelpers.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitCatalogue.h"
#include "habits/HabitDays.h"

#include <QSignalSpy>

#include <sqlite3.h>

namespace {

// The rig's clock stands at noon of `today` in Berlin.

QString fajr() { return QStringLiteral("fajr_prayer"); }
QString dhuhr() { return QStringLiteral("dhuhr_prayer"); }

// A built-in habit that is not a prayer, with its category.
std::pair<QString, QString> builtIn(int index = 0)
{
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    int seen = 0;
    for (const HabitCategoryDefinition& category : catalogue) {
        if (category.id == QLatin1String(HabitIds::prayerCategory))
            continue;
        for (const HabitDefinition& habit : category.habits) {
            if (seen++ == index)
                return {habit.id, category.id};
        }
    }
    return {};
}

QStringList categoryIds(const HabitTrackerViewModel& tracker)
{
    QStringList ids;
    for (const DisplayHabitCategory& category : tracker.habitCategories())
        ids.append(category.id);
    return ids;
}

// Runs `sql` on the store's file through a second connection.
void execOnFile(const QString& path, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// The store's table whose name holds `part`.
QString tableNamed(const QString& path, const char* part)
{
    sqlite3* db = nullptr;
    QString found;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ?1 ORDER BY name",
                           -1, &statement, nullptr);
        const QByteArray pattern = QByteArray("%") + part + "%";
        sqlite3_bind_text(statement, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}

// Makes every write into the table named like `part` fail, while reads go on working.
void refuseWritesTo(const HabitTrackerRig& rig, const char* part)
{
    const QString table = tableNamed(rig.store->path(), part);
    ASSERT_FALSE(table.isEmpty()) << part;
    const QByteArray name = table.toUtf8();
    for (const char* action : {"INSERT", "UPDATE", "DELETE"}) {
        execOnFile(rig.store->path(), QByteArray("CREATE TRIGGER refuse_") + action + "_" + name + " BEFORE " + action +
                                          " ON \"" + name + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
}

} // namespace

TEST(HabitTracker, AFirstStartTracksTheFivePrayers)
{
    HabitTrackerRig rig;
    ASSERT_TRUE(rig.store);
    auto tracker = rig.tracker();
    QSignalSpy loading(tracker.get(), &HabitTrackerViewModel::isLoadingChanged);
    tracker->loadAll();
    EXPECT_FALSE(tracker->isLoading());
    EXPECT_EQ(loading.count(), 2);

    const QList<SelectedHabit> rows = rig.store->selectedHabits();
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].habitId, HabitIds::prayerHabitIds()[i]);
        EXPECT_EQ(rows[i].categoryId, QStringLiteral("prayers"));
        EXPECT_TRUE(rows[i].isPrayer);
        EXPECT_EQ(rows[i].dateAdded, rig.clock.now());
    }
    ASSERT_EQ(categoryIds(*tracker), QStringList{QStringLiteral("prayers")});
    const DisplayHabitCategory& prayers = tracker->habitCategories().first();
    EXPECT_TRUE(prayers.isExpanded);
    ASSERT_EQ(prayers.habits.size(), 5);
    for (const DisplayHabitItem& habit : prayers.habits) {
        EXPECT_FALSE(habit.isCompleted);
        EXPECT_TRUE(habit.isPrayer);
        EXPECT_EQ(habit.currentStreak, 0);
        EXPECT_EQ(habit.bestStreak, 0);
        EXPECT_FALSE(habit.customInitial.has_value());
    }
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_progress_snapshot")),
              (QList<QVariantMap>{{{"completed", 0}, {"total", 5}, {"percentage", 0}}}));

    // A second start adds nothing, and neither does a store that tracks one custom habit and no prayer.
    tracker->loadAll();
    EXPECT_EQ(rig.store->selectedHabits().size(), 5);

    HabitTrackerRig mine;
    mine.trackCustom(QStringLiteral("custom_a"), QStringLiteral("éclair baking"), today.addDays(-3));
    auto other = mine.tracker();
    other->loadAll();
    EXPECT_EQ(mine.store->selectedHabits().size(), 1);
    ASSERT_EQ(categoryIds(*other), QStringList{QStringLiteral("my_habits")});
    const DisplayHabitCategory& category = other->habitCategories().first();
    EXPECT_EQ(category.name, QStringLiteral("My Habits"));
    EXPECT_EQ(category.sfSymbol, QStringLiteral("person.fill"));
    const DisplayHabitItem& custom = category.habits.first();
    EXPECT_EQ(custom.name, QStringLiteral("éclair baking"));
    EXPECT_EQ(custom.sfSymbol, QStringLiteral("star.fill"));
    EXPECT_EQ(custom.iconColorHex, 0xFF9800);
    EXPECT_EQ(custom.customInitial, std::optional<QString>(QStringLiteral("É")));
    EXPECT_EQ(custom.backgroundColor, customHabitColor(QStringLiteral("blue")));
}

TEST(HabitTracker, TheListMarksTheSelectedDay)
{
    HabitTrackerRig rig;
    const auto [habit, category] = builtIn();
    ASSERT_FALSE(habit.isEmpty());
    rig.trackPrayers(today.addDays(-30));
    rig.track(habit, today.addDays(-30), category);
    rig.trackCustom(QStringLiteral("custom_b"), QStringLiteral("read"), today.addDays(-30));
    // A custom habit no longer tracked is not listed.
    ASSERT_TRUE(rig.store->saveCustomHabit({QStringLiteral("custom_gone"), QStringLiteral("gone"), QStringLiteral("red"),
                                            rig.clock.now()}));
    rig.doneRange(habit, today.addDays(-2), today.addDays(-1));
    rig.done(fajr(), today);
    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajr(), today, QStringLiteral("prayed_adhkar"), true));
    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajr(), today, QStringLiteral("prayed_in_masjid"), false));
    ASSERT_TRUE(rig.store->saveStreak({habit, 2, 9, today.addDays(-1)}));

    auto tracker = rig.tracker();
    tracker->loadAll();
    const QStringList ids = categoryIds(*tracker);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids.first(), QStringLiteral("prayers"));
    EXPECT_EQ(ids[1], category);
    EXPECT_EQ(ids.last(), QStringLiteral("my_habits"));
    EXPECT_EQ(tracker->habitCategories().last().habits.size(), 1);

    ASSERT_TRUE(item(*tracker, habit));
    EXPECT_FALSE(item(*tracker, habit)->isCompleted);
    EXPECT_EQ(item(*tracker, habit)->currentStreak, 0); // today is not done, however long the run before it
    EXPECT_EQ(item(*tracker, habit)->bestStreak, 9);
    EXPECT_TRUE(item(*tracker, fajr())->isCompleted);
    EXPECT_EQ(item(*tracker, fajr())->completedSubHabits, QSet<QString>{QStringLiteral("prayed_adhkar")});
    EXPECT_TRUE(item(*tracker, dhuhr())->completedSubHabits.isEmpty());

    tracker->setSelectedDate(today.addDays(-1));
    tracker->loadHabits();
    EXPECT_TRUE(item(*tracker, habit)->isCompleted);
    EXPECT_EQ(item(*tracker, habit)->currentStreak, 2);
    EXPECT_FALSE(item(*tracker, fajr())->isCompleted);
    EXPECT_TRUE(item(*tracker, fajr())->completedSubHabits.isEmpty());

    // A day before the habits were added still lists them, not done.
    tracker->setSelectedDate(today.addDays(-100));
    tracker->loadHabits();
    ASSERT_TRUE(item(*tracker, habit));
    EXPECT_FALSE(item(*tracker, habit)->isCompleted);
}

TEST(HabitTracker, DayProgressCountsEveryTrackedHabitOnEveryDay)
{
    // Three habits from the 1st, a fourth from the 15th of December; a completion of an untracked habit.
    // The day's list shows every tracked habit, whenever it was added, and the counts follow it.
    HabitTrackerRig rig;
    const QDate first(2026, 12, 1);
    const QDate mid(2026, 12, 15);
    for (const char* id : {"a", "b", "c"})
        rig.track(QString::fromLatin1(id), first);
    rig.track(QStringLiteral("late"), mid);
    rig.done(QStringLiteral("untracked"), today);
    rig.done(QStringLiteral("untracked"), first.addDays(4));
    rig.doneRange(QStringLiteral("a"), first, today);
    rig.doneRange(QStringLiteral("b"), first, first.addDays(9));
    rig.doneRange(QStringLiteral("c"), first, first.addDays(4));
    rig.done(QStringLiteral("late"), first.addDays(4)); // ticked before it was added
    rig.done(QStringLiteral("late"), today, false);

    auto tracker = rig.tracker();
    tracker->loadAll();

    struct Case {
        QDate day;
        int completed;
        int total;
    };
    const Case cases[] = {
        {first, 3, 4},
        {first.addDays(4), 4, 4},   // "untracked" never counts
        {first.addDays(5), 2, 4},
        {first.addDays(10), 1, 4},
        {mid.addDays(-1), 1, 4},
        {mid, 1, 4},
        {today, 1, 4},
        {today.addDays(1), 0, 4},
        {QDate(2026, 11, 30), 0, 4}, // before anything was tracked
    };
    for (const Case& c : cases) {
        tracker->setSelectedDate(c.day);
        EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(c.completed, c.total)) << c.day.toString().toStdString();
        if (c.day.month() == 12) {
            const float expected = c.total ? float(c.completed) / float(c.total) : 0.0f;
            EXPECT_FLOAT_EQ(tracker->dailyProgress().value(HabitDays::dayText(c.day), -1.0f), expected);
        }
    }
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_progress_snapshot")),
              (QList<QVariantMap>{{{"completed", 1}, {"total", 4}, {"percentage", 25}}}));

    // Every day of the month has a value and none is above 1.
    EXPECT_EQ(tracker->dailyProgress().size(), 31);
    for (float value : tracker->dailyProgress())
        EXPECT_LE(value, 1.0f);
    EXPECT_EQ(tracker->progressForDate(QStringLiteral("2026-11-30")), 0.0); // outside the month
    EXPECT_DOUBLE_EQ(tracker->progressForDate(QStringLiteral("2026-12-05")), 1.0);

    // Another month is computed, not kept.
    const QHash<QString, float> november = tracker->monthProgress(QDate(2026, 11, 20));
    EXPECT_EQ(november.size(), 30);
    EXPECT_EQ(november.value(QStringLiteral("2026-11-30"), -1.0f), 0.0f);
    EXPECT_EQ(tracker->dailyProgress().size(), 31);
    EXPECT_DOUBLE_EQ(tracker->monthProgressVariant(QStringLiteral("2026-12-09")).value(QStringLiteral("2026-12-01")).toDouble(), 0.75);
}

TEST(HabitTracker, ADayBeforeAHabitWasAddedCountsWhatItLists)
{
    // The prayers from the 1st, Drink Water from today; the prayers all ticked on the 10th.
    HabitTrackerRig rig;
    const QDate tenth(2026, 12, 10);
    rig.trackPrayers(QDate(2026, 12, 1));
    rig.track(QStringLiteral("drink_water"), today, QStringLiteral("health_wellness"));
    for (const QString& id : HabitIds::prayerHabitIds())
        rig.done(id, tenth);

    auto tracker = rig.tracker();
    tracker->loadAll();
    tracker->setSelectedDate(tenth);
    tracker->loadHabits();
    tracker->loadDailyProgress();

    int listed = 0;
    int listedDone = 0;
    for (const DisplayHabitCategory& category : tracker->habitCategories()) {
        for (const DisplayHabitItem& habit : category.habits) {
            ++listed;
            listedDone += habit.isCompleted ? 1 : 0;
        }
    }
    ASSERT_TRUE(item(*tracker, QStringLiteral("drink_water")));
    EXPECT_FALSE(item(*tracker, QStringLiteral("drink_water"))->isCompleted);
    EXPECT_EQ(std::make_pair(listedDone, listed), std::make_pair(5, 6));
    EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(5, 6));
    EXPECT_EQ(std::make_pair(tracker->selectedCompleted(), tracker->selectedTotal()), std::make_pair(5, 6));
    EXPECT_FLOAT_EQ(tracker->dailyProgress().value(HabitDays::dayText(tenth)), 5.0f / 6.0f);

    // Ticking Drink Water on that day meets the day's goal only then.
    rig.client.clear();
    ASSERT_TRUE(tracker->toggleCompletion(QStringLiteral("drink_water")));
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_daily_goal_met")),
              (QList<QVariantMap>{{{"totalHabits", 6}, {"date", "2026-12-10"}}}));
}

TEST(HabitTracker, TwoThirdsAndAnEmptyStore)
{
    HabitTrackerRig rig;
    for (const char* id : {"a", "b", "c"})
        rig.track(QString::fromLatin1(id), today.addDays(-1));
    rig.done(QStringLiteral("a"), today);
    rig.done(QStringLiteral("b"), today);
    auto tracker = rig.tracker();
    tracker->loadAll();
    EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(2, 3));
    EXPECT_EQ(tracker->selectedCompleted(), 2);
    EXPECT_EQ(tracker->selectedTotal(), 3);
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_progress_snapshot")).value(0).value(QStringLiteral("percentage")), 66);
    EXPECT_FLOAT_EQ(tracker->dailyProgress().value(HabitDays::dayText(today)), 2.0f / 3.0f);
    EXPECT_EQ(tracker->progressTitle(), HabitCalendar::progressTitle(today, today));

    // Without any tracked habit there is no progress at all.
    HabitTrackerRig empty;
    auto none = empty.tracker();
    none->loadDailyProgress();
    EXPECT_TRUE(none->dailyProgress().isEmpty());
    EXPECT_TRUE(none->monthProgress(today).isEmpty());
    EXPECT_EQ(none->selectedDayProgress(), std::make_pair(0, 0));
}

TEST(HabitTracker, CategoriesStayAsTheUserLeftThem)
{
    HabitTrackerRig rig;
    rig.trackPrayers(today);
    auto tracker = rig.tracker();
    tracker->loadAll();
    const QString prayers = QStringLiteral("prayers");

    QSignalSpy changed(tracker.get(), &HabitTrackerViewModel::habitCategoriesChanged);
    tracker->toggleCategoryExpansion(prayers);
    EXPECT_FALSE(tracker->habitCategories().first().isExpanded);
    EXPECT_EQ(changed.count(), 1);
    tracker->loadHabits();
    EXPECT_FALSE(tracker->habitCategories().first().isExpanded); // stays closed

    // A category that appears for the first time is open.
    rig.trackCustom(QStringLiteral("custom_c"), QStringLiteral("walk"), today);
    tracker->loadHabits();
    ASSERT_EQ(categoryIds(*tracker).last(), QStringLiteral("my_habits"));
    EXPECT_TRUE(tracker->habitCategories().last().isExpanded);

    tracker->toggleCategoryExpansion(prayers);
    EXPECT_TRUE(tracker->habitCategories().first().isExpanded);
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_category_toggled")),
              (QList<QVariantMap>{{{"categoryId", prayers}, {"expanded", false}}, {{"categoryId", prayers}, {"expanded", true}}}));
}

TEST(HabitTracker, RemovalLeavesPrayersAndSubHabitTicks)
{
    HabitTrackerRig rig;
    const auto [habit, category] = builtIn();
    rig.trackPrayers(today.addDays(-5));
    rig.track(habit, today.addDays(-5), category);
    rig.trackCustom(QStringLiteral("custom_d"), QStringLiteral("journal"), today.addDays(-5));
    rig.doneRange(habit, today.addDays(-3), today);
    rig.doneRange(QStringLiteral("custom_d"), today.addDays(-3), today);
    rig.done(fajr(), today);
    ASSERT_TRUE(rig.store->setSubHabitCompletion(fajr(), today, QStringLiteral("prayed_adhkar"), true));
    ASSERT_TRUE(rig.store->saveStreak({habit, 4, 4, today}));
    auto tracker = rig.tracker();
    tracker->loadAll();
    rig.client.clear();

    // A prayer cannot be removed: nothing changes and nothing is sent.
    EXPECT_FALSE(tracker->removeHabit(fajr()));
    EXPECT_TRUE(rig.store->selectedHabit(fajr()).has_value());
    EXPECT_TRUE(rig.store->completion(fajr(), today).has_value());
    EXPECT_TRUE(rig.events().isEmpty());

    // A built-in habit goes with its days and streak; the custom habit stays.
    EXPECT_TRUE(tracker->removeHabit(habit));
    EXPECT_FALSE(rig.store->selectedHabit(habit).has_value());
    EXPECT_TRUE(rig.store->completionsOf(habit).isEmpty());
    EXPECT_FALSE(rig.store->streak(habit).has_value());
    EXPECT_TRUE(rig.store->customHabit(QStringLiteral("custom_d")).has_value());
    EXPECT_EQ(item(*tracker, habit), nullptr);
    EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(2, 6));

    // A custom habit goes with its definition; the prayers' sub-habit ticks stay.
    EXPECT_TRUE(tracker->removeHabit(QStringLiteral("custom_d")));
    EXPECT_FALSE(rig.store->customHabit(QStringLiteral("custom_d")).has_value());
    EXPECT_FALSE(categoryIds(*tracker).contains(QStringLiteral("my_habits")));
    EXPECT_EQ(rig.store->subHabitCompletionsOf(fajr(), today).size(), 1);
    EXPECT_EQ(rig.eventsNamed(QStringLiteral("habit_removed")),
              (QList<QVariantMap>{{{"habitId", habit}}, {{"habitId", QStringLiteral("custom_d")}}}));
    // The evening reminder follows the new counts.
    ASSERT_TRUE(rig.pending(HabitNotificationManager::eveningIdentifier));
    EXPECT_EQ(rig.pending(HabitNotificationManager::eveningIdentifier)->body,
              HabitNotificationManager::eveningBody(1, 5));

    // An id that was never tracked is removed all the same (nothing to delete).
    EXPECT_TRUE(tracker->removeHabit(QStringLiteral("custom_never")));
}

TEST(HabitTracker, PrayerSubHabits)
{
    HabitTrackerRig rig;
    rig.trackPrayers(today.addDays(-10));
    auto tracker = rig.tracker();
    tracker->loadAll();
    const auto adhkar = PrayerSubHabitType::prayedAdhkar;
    const auto allFalse = [&](const QString& habitId, QDate day) {
        const QHash<PrayerSubHabitType, bool> states = tracker->prayerSubHabitStates(habitId, day);
        return states.size() == 3 && !states.value(PrayerSubHabitType::prayedInMasjid) && !states.value(adhkar) &&
               !states.value(PrayerSubHabitType::recitedAyatulKursi);
    };
    EXPECT_TRUE(allFalse(fajr(), today));

    // Three toggles: one row, true, false, true; the prayer itself need not be ticked.
    for (bool expected : {true, false, true}) {
        ASSERT_TRUE(tracker->togglePrayerSubHabit(fajr(), today, adhkar));
        EXPECT_EQ(tracker->prayerSubHabitStates(fajr(), today).value(adhkar), expected);
        EXPECT_EQ(item(*tracker, fajr())->completedSubHabits.contains(QStringLiteral("prayed_adhkar")), expected);
    }
    EXPECT_EQ(rig.store->subHabitCompletionsOf(fajr(), today).size(), 1);
    EXPECT_FALSE(rig.store->completion(fajr(), today).has_value());
    // Another prayer, and the same prayer the day before, are untouched.
    EXPECT_TRUE(allFalse(dhuhr(), today));
    EXPECT_TRUE(allFalse(fajr(), today.addDays(-1)));

    // The QML forms: every raw value, and refusals of texts that are no day or no sub-habit.
    EXPECT_EQ(tracker->prayerSubHabitStatesVariant(fajr(), QStringLiteral("2026-12-17")),
              (QVariantMap{{"prayed_in_masjid", false}, {"prayed_adhkar", true}, {"recited_ayatul_kursi", false}}));
    EXPECT_TRUE(tracker->togglePrayerSubHabitVariant(fajr(), QStringLiteral("2026-12-17"), QStringLiteral("recited_ayatul_kursi")));
    EXPECT_FALSE(tracker->togglePrayerSubHabitVariant(fajr(), QStringLiteral("2026-12-17"), QStringLiteral("prayed")));
    EXPECT_FALSE(tracker->togglePrayerSubHabitVariant(fajr(), QStringLiteral("17.12.2026"), QStringLiteral("prayed_adhkar")));

    // The sheet opened from an earlier day works on that day; ticking a prayer opens it on its day.
    tracker->setSelectedDate(today.addDays(-2));
    tracker->openPrayerSubHabits(dhuhr());
    EXPECT_TRUE(tracker->showPrayerSubHabitsSheet());
    EXPECT_EQ(tracker->prayerSubHabitContext(), std::make_optional(std::pair{dhuhr(), today.addDays(-2)}));
    EXPECT_EQ(tracker->prayerSubHabitDay(), QStringLiteral("2026-12-15"));
    tracker->setShowPrayerSubHabitsSheet(false);

    tracker->setSelectedDate(today);
    ASSERT_TRUE(tracker->toggleCompletion(fajr()));
    EXPECT_TRUE(tracker->showPrayerSubHabitsSheet());
    EXPECT_EQ(tracker->prayerSubHabitHabitId(), fajr());
    EXPECT_EQ(tracker->prayerSubHabitDay(), QStringLiteral("2026-12-17"));

    // Unticking the prayer clears that day's deeds of that prayer only.
    ASSERT_TRUE(tracker->togglePrayerSubHabit(dhuhr(), today, adhkar));
    ASSERT_TRUE(tracker->togglePrayerSubHabit(fajr(), today.addDays(-1), adhkar));
    ASSERT_TRUE(tracker->toggleCompletion(fajr()));
    EXPECT_TRUE(allFalse(fajr(), today));
    EXPECT_TRUE(tracker->prayerSubHabitStates(dhuhr(), today).value(adhkar));
    EXPECT_TRUE(tracker->prayerSubHabitStates(fajr(), today.addDays(-1)).value(adhkar));
    // Sub-habit events belong to the sheet, not to the model.
    EXPECT_FALSE(rig.eventNames().contains(QStringLiteral("habit_prayer_sub_completed")));
}

TEST(HabitTracker, ARefusedSaveChangesNothingAndSendsNothing)
{
    HabitTrackerRig rig;
    const auto [habit, category] = builtIn();
    rig.trackPrayers(today.addDays(-5));
    rig.track(habit, today.addDays(-5), category);
    rig.done(habit, today.addDays(-1));
    ASSERT_TRUE(rig.store->saveStreak({habit, 1, 1, today.addDays(-1)}));
    auto tracker = rig.tracker();
    tracker->loadAll();
    rig.client.clear();
    const QList<DisplayHabitCategory> before = tracker->habitCategories();
    const auto pendingBefore = rig.center.pendingRequests();

    // The streak cannot be written: the completion written with it is rolled back.
    refuseWritesTo(rig, "streak");
    QSignalSpy failed(tracker.get(), &HabitTrackerViewModel::saveFailed);
    EXPECT_FALSE(tracker->toggleCompletion(habit));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("Couldn't save your change. Try again."));
    EXPECT_FALSE(rig.store->completion(habit, today).has_value());
    EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(0, 6));
    EXPECT_EQ(tracker->habitCategories().size(), before.size());
    EXPECT_FALSE(item(*tracker, habit)->isCompleted);
    EXPECT_TRUE(rig.events().isEmpty());
    EXPECT_EQ(rig.center.pendingRequests(), pendingBefore);

    // A prayer's tick fails as well and opens no sheet; removal fails as a whole.
    EXPECT_FALSE(tracker->toggleCompletion(fajr()));
    EXPECT_FALSE(tracker->showPrayerSubHabitsSheet());
    EXPECT_FALSE(tracker->removeHabit(habit));
    EXPECT_TRUE(rig.store->selectedHabit(habit).has_value());
    EXPECT_EQ(rig.store->completionsOf(habit).size(), 1);
    EXPECT_EQ(failed.count(), 3);
    EXPECT_TRUE(rig.events().isEmpty());

    // Sub-habit ticks that cannot be stored are reported too.
    refuseWritesTo(rig, "sub");
    EXPECT_FALSE(tracker->togglePrayerSubHabit(fajr(), today, PrayerSubHabitType::prayedInMasjid));
    EXPECT_EQ(failed.count(), 4);
    EXPECT_FALSE(tracker->prayerSubHabitStates(fajr(), today).value(PrayerSubHabitType::prayedInMasjid));
}

TEST(HabitTracker, NoStoreMeansNoRowsAndRefusedChanges)
{
    HabitTrackerRig rig;
    rig.environment.store = nullptr;
    auto tracker = rig.tracker();
    tracker->loadAll();
    EXPECT_TRUE(tracker->habitCategories().isEmpty());
    EXPECT_EQ(tracker->selectedDayProgress(), std::make_pair(0, 0));
    QSignalSpy failed(tracker.get(), &HabitTrackerViewModel::saveFailed);
    EXPECT_FALSE(tracker->toggleCompletion(fajr()));
    EXPECT_EQ(failed.count(), 1);
}
