/*
 * Draws the habit report pages, the prayer section and the whole report screen in a window and
 * checks the items found there by name. The page tests put hand-written reports into a component
 * through its "data" property, the section test does the same through "stats". The screen tests
 * instead let HabitReportView make its own view model, which works from the shared
 * HabitEnvironment, so the environment and its store must be in place before the scene is built.
 * The drawing tests run once per look, save pictures, and fail at the end if QML gave a warning in
 * any look. Words and figures are compared outside the Arabic look.
 */
#include "HabitsTestHelpers.h"
#include "ui-kit/KitLooks.h"

#include "habits/HabitEnvironment.h"
#include "habits/HabitRecords.h"
#include "habits/HabitReportViewModel.h"
#include "habits/HabitStore.h"

#include "backend/AnalyticsManager.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Thursday 17 December 2026, mid-morning, in Berlin.
const QTimeZone berlin("Europe/Berlin");

HabitReportInfo namedHabit(const QString& id, const QString& name, const QString& symbol, QColor colour, bool custom = false)
{
    // The braces fill HabitReportInfo by position, so moving or inserting a field there changes
    // what these values mean.
    return {id, name, symbol, colour, custom, QDateTime(QDate(2026, 1, 1), QTime(9, 0), berlin)};
}

QList<HabitReportInfo> threeHabits()
{
    // The order gives the habits their indexes in item names: "weeklyHabitName_2" is the habit
    // with the markup. The grids, sets and arrays of the reports below follow the same order.
    return {namedHabit(QStringLiteral("fajr_prayer"), QStringLiteral("Fajr"), QStringLiteral("sunrise"), QColor("#34C759")),
            namedHabit(QStringLiteral("read_quran"), QStringLiteral("Read Quran"), QStringLiteral("book.closed"), QColor("#007AFF")),
            // A user's own name with markup in it, shown as typed.
            namedHabit(QStringLiteral("custom_1"), QStringLiteral("<b>Walk</b> & stretch after lunch every day"),
                       QStringLiteral("star.fill"), QColor("#AF52DE"), true)};
}

// The week of 14 to 20 December: Friday and Sunday lie after today, and the first habit is marked done
// on Friday anyway; Monday and Wednesday are perfect.
WeeklyReportData populatedWeek()
{
    WeeklyReportData week;
    week.habits = threeHabits();
    // One row per habit and one column per day from Monday. Columns 0 and 2 are true in all three
    // rows, which makes Monday and Wednesday the perfect days listed below.
    week.completionGrid = {{true, true, true, true, true, false, false},
                           {true, false, true, false, false, false, false},
                           {true, false, true, true, false, false, false}};
    week.perfectDayIndices = {0, 2};
    week.bestDayIndex = 0;
    // In order the met percentage, the best-day figure, the total done and the best streak. They
    // are written by hand and not counted from the grid: the page has to show what it is given.
    week.stats = {61, 2, 11, 4};
    for (int day = 0; day < 7; ++day)
        week.weekDates << QDate(2026, 12, 14).addDays(day);
    // The order is masjid, adhkar, Ayatul Kursi and then the total the three are shown against, so
    // the first reads "12/35".
    week.prayerSubHabitStats = PrayerSubHabitStats{12, 8, 5, 35};
    return week;
}

// Only the dates are filled, since the header with the day letters is still drawn. With the prayer
// figures unset their section stays hidden.
WeeklyReportData emptyWeek()
{
    WeeklyReportData week;
    for (int day = 0; day < 7; ++day)
        week.weekDates << QDate(2026, 12, 14).addDays(day);
    return week;
}

QList<std::optional<QDate>> monthCells(QDate first)
{
    QList<std::optional<QDate>> cells;
    // Qt counts weekdays from Monday = 1 to Sunday = 7, so the loop gives one blank less than the
    // weekday's number: none for a Monday, one for Tuesday 1 December 2026. No blanks follow the
    // last day.
    for (int blank = 1; blank < first.dayOfWeek(); ++blank)
        cells << std::nullopt;
    for (int day = 0; day < first.daysInMonth(); ++day)
        cells << first.addDays(day);
    return cells;
}

// December 2026 (it starts on a Tuesday): the second card is perfect; the first is done on the 1st, the
// 15th, today and the 20th (after today).
MonthlyReportData populatedMonth()
{
    MonthlyReportData month;
    const QList<HabitReportInfo> habits = threeHabits();
    // Day numbers, one set per habit. Days 1 to 17 of the second habit are all the days passed so
    // far. In the first set only three of the four days have passed.
    const QList<QSet<int>> done{{1, 15, 17, 20}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {}};
    // These arrays run beside threeHabits() and are read by the same index, so a further habit
    // needs a value in each of them. 17 percent is 3 of 17 days rounded down, without the 20th.
    const qint64 percent[] = {17, 100, 0};
    const qint64 streak[] = {1, 17, 0};
    for (int i = 0; i < habits.size(); ++i) {
        MonthlyHabitCard card;
        card.info = habits[i];
        card.completedDays = done[i];
        card.calendarCells = monthCells(QDate(2026, 12, 1));
        card.completionPercentage = percent[i];
        card.bestStreak = streak[i];
        card.isPerfect = i == 1;
        card.daysInMonth = 31;
        card.daysPassed = 17;
        month.habitCards << card;
    }
    // 5 is more than the total of 3, which lets the month test see that the page prints "5/3"
    // unclamped.
    month.prayerSubHabitStats = PrayerSubHabitStats{5, 0, 0, 3};
    return month;
}

// 2026 in Monday weeks from 29 December 2025: the first habit done on every third day, the second on
// none.
YearlyReportData populatedYear()
{
    YearlyReportData year;
    year.year = 2026;
    const QList<HabitReportInfo> habits = threeHabits();
    for (int i = 0; i < 2; ++i) {
        YearlyHabitRow row;
        row.info = habits[i];
        // Set by hand like the other figures: 100 does not follow from a habit done every third
        // day. The page only has to print it.
        row.completionPercentage = i == 0 ? 100 : 0;
        row.bestStreak = i == 0 ? 1 : 0;
        // The last Monday is 28 December 2026, 52 weeks after the first, so there are 53 columns.
        // The first starts with three days of 2025 and the last ends with three days of 2027.
        for (QDate monday(2025, 12, 29); monday.year() <= 2026 && monday <= QDate(2026, 12, 31); monday = monday.addDays(7)) {
            QList<HeatmapCell> week;
            for (int day = 0; day < 7; ++day) {
                const QDate date = monday.addDays(day);
                // The year is checked before the future: 1 to 3 January 2027 lie after today as
                // well, but they are outside the year and have to be empty cells.
                if (date.year() != 2026)
                    week << HeatmapCell::empty;
                else if (date > today)
                    week << HeatmapCell::future;
                else if (i == 0 && date.dayOfYear() % 3 == 0)
                    week << HeatmapCell::completed;
                else
                    week << HeatmapCell::missed;
            }
            row.heatmapWeeks << week;
        }
        year.habitRows << row;
    }
    year.prayerSubHabitStats = PrayerSubHabitStats{0, 0, 0, 0};
    return year;
}

// The habit environment of a test: a manual clock in Berlin and the recorded analytics.
struct ReportEnvironment {
    ReportEnvironment()
        : clock(QDateTime(today, QTime(10, 30), berlin), berlin), analytics(recorded)
    {
        environment.clock = &clock;
        environment.analytics = &analytics;
        // The shared pointer leads to a member of this object, so the object must stay where it is
        // and outlive whatever reads the environment. The tests therefore declare it before the
        // scene, which is then destroyed first.
        HabitEnvironment::setShared(&environment);
    }
    // Taken back so that a later test does not reach an environment that is gone.
    ~ReportEnvironment() { HabitEnvironment::setShared(nullptr); }

    // One line per event: the name, a space, then key=value pairs joined by commas, such as
    // "habit_report_navigated direction=previous,period=year". Comparing the whole list also
    // catches events that are missing, doubled or out of order.
    QStringList eventLines() const
    {
        QStringList lines;
        for (const auto& event : recorded.events()) {
            QStringList properties;
            for (auto it = event.properties.cbegin(); it != event.properties.cend(); ++it)
                properties << it.key() + QLatin1Char('=') + it.value().toString();
            lines << event.name + QLatin1Char(' ') + properties.join(QLatin1Char(','));
        }
        return lines;
    }

    // The order of the members matters. The analytics manager is built over the recorder, so the
    // recorder has to come before it, and the environment, which points to the clock and the
    // manager, comes last and is destroyed first.
    platform::ManualClock clock;
    platform::RecordingAnalytics recorded;
    AnalyticsManager analytics;
    HabitEnvironment environment;
};

// A store with two prayers, the Quran and a walk of the user's own, all added on 1 November 2026, done
// on some days of November and December up to today, with the masjid and the adhkar ticked with some
// prayers.
std::unique_ptr<HabitStore> filledStore(const QString& folder)
{
    auto store = HabitStore::open(folder);
    // A null store goes back to the caller, whose ASSERT ends the test there.
    if (!store)
        return store;
    const QDateTime added(QDate(2026, 11, 1), QTime(8, 0), berlin);
    const QString walk = QStringLiteral("custom_6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The chain stops at the first save that fails, and the flag carries that failure through the
    // loop to the single check at the end.
    bool saved = store->saveSelectedHabit({QStringLiteral("fajr_prayer"), QStringLiteral("prayers"), true, added})
                 && store->saveSelectedHabit({QStringLiteral("maghrib_prayer"), QStringLiteral("prayers"), true, added})
                 && store->saveSelectedHabit({QStringLiteral("read_quran"), QStringLiteral("spiritual"), false, added})
                 && store->saveSelectedHabit({walk, QStringLiteral("my_habits"), false, added})
                 && store->saveCustomHabit({walk, QStringLiteral("Evening walk"), QStringLiteral("purple"), added});
    for (QDate day(2026, 11, 1); day <= today; day = day.addDays(1)) {
        // The day of the year sets the pattern: Fajr is missed every fourth day, the Quran is read
        // on even days, Maghrib is always done, and the walk only from 10 December. Today is day
        // 351, so Fajr is done and the Quran is not.
        const int n = day.dayOfYear();
        saved = saved && store->setCompletion(QStringLiteral("fajr_prayer"), day, n % 4 != 0)
                && store->setCompletion(QStringLiteral("maghrib_prayer"), day, true)
                && store->setCompletion(QStringLiteral("read_quran"), day, n % 2 == 0)
                && store->setCompletion(walk, day, day >= QDate(2026, 12, 10));
        // The ticks follow their own rhythm, independent of the completions. Day 348, 14 December,
        // divides by both 3 and 4, so the masjid is ticked there for a Fajr that was just set to
        // not done.
        if (n % 3 == 0)
            saved = saved && store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), day, QStringLiteral("prayed_in_masjid"), true);
        if (n % 2 == 0)
            saved = saved && store->setSubHabitCompletion(QStringLiteral("maghrib_prayer"), day, QStringLiteral("prayed_adhkar"), true);
    }
    EXPECT_TRUE(saved);
    return store;
}

// One report component (or the whole screen) in a window, in one look.
struct ReportScene {
    ReportScene(const char* look, const QByteArray& component, int width = 640, int height = 900)
    {
        // Language and appearance are chosen before the QML is loaded below, so the component is
        // created in its look from the start. The "en" look needs neither setting.
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        // The component's text is placed inside AppLanguageModifier, so it is drawn within that
        // wrapper as a child of the window.
        scene = std::make_unique<KitScene>("import VeskRuzav.Habits\nWindow {\n    width: " + QByteArray::number(width)
                                           + "; height: " + QByteArray::number(height) + "; visible: true\n"
                                           "    color: Theme.palette(contentItem).appBackground\n"
                                           "    AppLanguageModifier { anchors.fill: parent\n" + component + "\n    }\n}");
        // Lets queued work such as layout run before a test looks for items.
        QCoreApplication::processEvents();
    }

    QQuickItem* find(const char* name) const { return scene->find(name); }
    // False both for a hidden item and for one that does not exist. A test that needs to know that
    // an item is gone uses find() instead.
    bool shown(const char* name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const
    {
        QQuickItem* item = find(name);
        // A missing item gives a text that matches no expected one, so the comparison fails with a
        // readable message instead of dereferencing null.
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void set(const char* name, const char* property, const QVariant& value)
    {
        QQuickItem* item = find(name);
        // A failed ASSERT leaves only this method; the calling test goes on with its next line.
        ASSERT_TRUE(item) << name;
        item->setProperty(property, value);
        // Items made from the new value, such as the rows of a report, may appear only once events
        // have run.
        QCoreApplication::processEvents();
    }

    // Declared before the scene so that it is made first and destroyed last: the QML items are
    // gone before the language and the other parts of the kit.
    KitTestEnvironment kit;
    std::unique_ptr<KitScene> scene;
};

// The page of a component: a report component laid out in a padded column of the screen's width.
QByteArray page(const QByteArray& type, const QByteArray& extra = {})
{
    // The margins are 20 on each side, hence the 40 in both width and height: a 640 wide window
    // leaves 600 for the component. The object name "page" is what set("page", ...) looks up.
    return "        Flickable { id: flick; anchors.fill: parent; contentWidth: width; contentHeight: pageItem.implicitHeight + 40\n"
           "            " + type + " { id: pageItem; objectName: \"page\"; x: 20; y: 20; width: flick.width - 40\n"
           "                " + extra + " }\n        }";
}

QColor colourOf(QQuickItem* item)
{
    // For a missing item the colour is invalid and differs from any real colour a test expects.
    return item ? item->property("color").value<QColor>() : QColor();
}

} // namespace

TEST(HabitReportScreens, TheWeekPageDrawsItsGridMedalsAndFigures)
{
    // Outside the loop, so that it gathers the warnings of all looks and is checked once at the
    // end.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The page is told which day is today, so its future cells do not depend on the real date.
        ReportScene s(look, page("WeeklyHabitReport", "today: \"2026-12-17\""));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        // The report arrives after the page was created, so this also exercises the change from no
        // data to a full week.
        s.set("page", "data", populatedWeek().toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-week-%1").arg(look));

        EXPECT_TRUE(s.shown("weeklyHabitRow_2"));
        EXPECT_EQ(s.text("weeklyHabitName_2"), "<b>Walk</b> & stretch after lunch every day");
        // With automatic text detection the "<b>" in the name would be taken as markup; plain text
        // shows it as typed.
        EXPECT_EQ(s.find("weeklyHabitName_2")->property("textFormat").toInt(), int(Qt::PlainText));
        // Today (Thursday) done at full colour; Friday after it dimmed in the plain fill although marked
        // done; Tuesday not done in the plain fill at full opacity.
        QQuickItem* thursday = s.find("weeklyCell_0_3");
        QQuickItem* friday = s.find("weeklyCell_0_4");
        QQuickItem* tuesday = s.find("weeklyCell_1_1");
        ASSERT_TRUE(thursday && friday && tuesday);
        EXPECT_EQ(colourOf(thursday), QColor("#34C759"));
        EXPECT_DOUBLE_EQ(thursday->opacity(), 1.0);
        EXPECT_TRUE(friday->property("future").toBool());
        EXPECT_NE(colourOf(friday), QColor("#34C759"));
        EXPECT_DOUBLE_EQ(friday->opacity(), 0.4);
        // The same fill in both cells shows that the future one is set apart by its opacity alone.
        EXPECT_EQ(colourOf(tuesday), colourOf(friday));
        EXPECT_DOUBLE_EQ(tuesday->opacity(), 1.0);
        // Medals under Monday and Wednesday only.
        EXPECT_TRUE(s.shown("weeklyBestRow"));
        for (int day = 0; day < 7; ++day) {
            const QByteArray name = "weeklyMedal_" + QByteArray::number(day);
            EXPECT_EQ(s.shown(name.constData()), day == 0 || day == 2) << day;
        }
        EXPECT_TRUE(s.shown("prayerSubHabitReportSection"));
        if (QByteArray(look) != "ar") {
            EXPECT_EQ(s.text("weeklyMetValue"), "61%");
            // This is the second of the hand-written figures, not the best day's index, which is 0
            // in this week.
            EXPECT_EQ(s.text("weeklyBestDayValue"), "2");
            EXPECT_EQ(s.text("weeklyTotalDoneValue"), "11");
            EXPECT_EQ(s.text("weeklyBestStreakValue"), "4");
            EXPECT_EQ(s.text("weeklyMetLabel"), "Met");
            EXPECT_EQ(s.text("prayerSubHabitReportFigure_masjid"), "12/35");
        }

        // A week without habits: the day letters, no rows, no medals, the four figures at zero, and the
        // page ends with them.
        s.set("page", "data", emptyWeek().toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-week-empty-%1").arg(look));
        EXPECT_TRUE(s.shown("weeklyHeaderRow"));
        // The rows must no longer exist, while for the medal row and the prayer section it is
        // enough not to be visible.
        EXPECT_FALSE(s.find("weeklyHabitRow_0"));
        EXPECT_FALSE(s.shown("weeklyBestRow"));
        EXPECT_FALSE(s.shown("prayerSubHabitReportSection"));
        EXPECT_TRUE(s.shown("weeklyStats"));
        if (QByteArray(look) != "ar") {
            EXPECT_EQ(s.text("weeklyMetValue"), "0%");
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitReportScreens, TheMonthPageDrawsCalendarsTodayAndThePerfectBadge)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ReportScene s(look, page("MonthlyHabitReport", "today: \"2026-12-17\""));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.set("page", "data", populatedMonth().toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-month-%1").arg(look));

        // Items inside a card have the same names in each card, for example "monthlyDayFill_1", so
        // they are searched for from their own card and not from the window.
        QQuickItem* first = s.find("monthlyCard_0");
        QQuickItem* perfect = s.find("monthlyCard_1");
        ASSERT_TRUE(first && perfect);
        // December 2026 starts on a Tuesday: one blank before the 1st.
        EXPECT_TRUE(KitScene::findItem(first, QStringLiteral("monthlyBlank_0")));
        EXPECT_FALSE(KitScene::findItem(first, QStringLiteral("monthlyBlank_1")));
        // Done days at 0.6 of the habit's colour; today outlined; the 20th after today dimmed in the
        // plain fill although done; the 2nd not done in the plain fill.
        QQuickItem* firstDay = KitScene::findItem(first, QStringLiteral("monthlyDayFill_1"));
        QQuickItem* fifteenth = KitScene::findItem(first, QStringLiteral("monthlyDayFill_15"));
        QQuickItem* second = KitScene::findItem(first, QStringLiteral("monthlyDayFill_2"));
        QQuickItem* twentieth = KitScene::findItem(first, QStringLiteral("monthlyDayFill_20"));
        ASSERT_TRUE(firstDay && fifteenth && second && twentieth);
        const QColor doneFill = colourOf(firstDay);
        // rgb() leaves the transparency out, so the colour and the 0.6 are checked separately, the
        // latter with a tolerance for the stored precision of alpha.
        EXPECT_EQ(doneFill.rgb(), QColor("#34C759").rgb());
        EXPECT_NEAR(doneFill.alphaF(), 0.6, 0.01);
        EXPECT_EQ(colourOf(fifteenth), doneFill);
        EXPECT_EQ(colourOf(twentieth), colourOf(second));
        EXPECT_DOUBLE_EQ(twentieth->opacity(), 0.4);
        EXPECT_DOUBLE_EQ(second->opacity(), 1.0);
        QQuickItem* todayOutline = KitScene::findItem(first, QStringLiteral("monthlyToday"));
        ASSERT_TRUE(todayOutline);
        EXPECT_TRUE(todayOutline->isVisible());
        // The border is a grouped property, an object of its own, and its colour has to be read
        // through that object.
        EXPECT_EQ(todayOutline->property("border").value<QObject*>()->property("color").value<QColor>(), QColor("#34C759"));
        // Only the perfect card has the outline and the badge, hanging 8 points below its edge.
        QQuickItem* badge = KitScene::findItem(perfect, QStringLiteral("monthlyPerfectBadge"));
        ASSERT_TRUE(badge);
        EXPECT_TRUE(badge->isVisible());
        // The badge's lower edge, measured from the top of the card, lies 8 points below the
        // card's height.
        EXPECT_DOUBLE_EQ(badge->y() + badge->height(), perfect->height() + 8);
        EXPECT_TRUE(KitScene::findItem(perfect, QStringLiteral("monthlyPerfectOutline"))->isVisible());
        EXPECT_FALSE(KitScene::findItem(first, QStringLiteral("monthlyPerfectBadge"))->isVisible());
        EXPECT_FALSE(KitScene::findItem(first, QStringLiteral("monthlyPerfectOutline"))->isVisible());
        // Figures as they come, never clamped.
        if (QByteArray(look) != "ar") {
            QQuickItem* none = s.find("monthlyCard_2");
            ASSERT_TRUE(none);
            EXPECT_EQ(KitScene::findItem(none, QStringLiteral("monthlyCardPercent"))->property("text").toString(), "0%");
            EXPECT_EQ(KitScene::findItem(none, QStringLiteral("monthlyCardStreak"))->property("text").toString(), "0d");
            EXPECT_EQ(s.text("prayerSubHabitReportFigure_masjid"), "5/3");
        }

        // A default report has no cards and no prayer figures, so both the cards and the section
        // have to disappear from the filled page.
        s.set("page", "data", MonthlyReportData{}.toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-month-empty-%1").arg(look));
        EXPECT_FALSE(s.find("monthlyCard_0"));
        EXPECT_FALSE(s.shown("prayerSubHabitReportSection"));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitReportScreens, TheYearPageDrawsOneHeatMapPerHabit)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ReportScene s(look, page("YearlyHabitReport"));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        const YearlyReportData year = populatedYear();
        s.set("page", "data", year.toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-year-%1").arg(look));

        QQuickItem* row = s.find("yearlyRow_0");
        ASSERT_TRUE(row);
        QQuickItem* columns = KitScene::findItem(row, QStringLiteral("heatmapColumns"));
        QQuickItem* months = KitScene::findItem(row, QStringLiteral("heatmapMonths"));
        ASSERT_TRUE(columns && months);
        const int weeks = int(year.habitRows[0].heatmapWeeks.size());
        EXPECT_EQ(weeks, 53);
        // 53 columns of 6 points, 1.5 apart; twelve month letters, each a twelfth of it.
        EXPECT_DOUBLE_EQ(columns->width(), 53 * 6 + 52 * 1.5);
        int labels = 0;
        for (QQuickItem* label : months->childItems()) {
            // The children of the row may include helpers such as a repeater, which have no text
            // and are not counted as labels.
            if (label->property("text").isValid()) {
                ++labels;
                // Each column counts here as 7.5, its gap included, also for the last: 397.5 / 12
                // = 33.125 per month.
                EXPECT_DOUBLE_EQ(label->width(), 7.5 * 53 / 12);
            }
        }
        EXPECT_EQ(labels, 12);
        // Only completed days take the habit's colour; missed, future and empty ones share one fill.
        int expectedDone = 0;
        // Taken from the data, not fixed: every third day up to day 351 gives 117 completed cells.
        for (const auto& week : year.habitRows[0].heatmapWeeks)
            expectedDone += int(week.count(HeatmapCell::completed));
        int done = 0;
        QSet<QRgb> otherFills;
        for (QQuickItem* week : columns->childItems()) {
            for (QQuickItem* day : week->childItems()) {
                // Children without a "done" property are not day cells.
                if (!day->property("done").isValid())
                    continue;
                if (day->property("done").toBool()) {
                    ++done;
                    EXPECT_EQ(colourOf(day), QColor("#34C759"));
                } else {
                    otherFills.insert(colourOf(day).rgba());
                }
            }
        }
        EXPECT_EQ(done, expectedDone);
        // The year has missed, future and empty cells, so a single colour in the set means the
        // three kinds share it.
        EXPECT_EQ(otherFills.size(), 1);
        if (QByteArray(look) != "ar") {
            EXPECT_EQ(KitScene::findItem(row, QStringLiteral("yearlyRowPercent"))->property("text").toString(), "100%");
            EXPECT_EQ(KitScene::findItem(s.find("yearlyRow_1"), QStringLiteral("yearlyRowStreak"))->property("text").toString(), "0d");
            // Figures of zero still show the section; only unset ones hide it, as the empty year
            // below does.
            EXPECT_EQ(s.text("prayerSubHabitReportFigure_adhkar"), "0/0");
        }

        s.set("page", "data", YearlyReportData{{}, 2026, std::nullopt}.toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-year-empty-%1").arg(look));
        EXPECT_FALSE(s.find("yearlyRow_0"));
        EXPECT_FALSE(s.shown("prayerSubHabitReportSection"));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitReportScreens, ThePrayerSectionShowsEachDeedOfTheTotal)
{
    QmlWarningGuard guard;
    struct Case {
        PrayerSubHabitStats stats;
        const char* masjid;
        const char* adhkar;
        const char* ayatulKursi;
    };
    const Case cases[] = {{{12, 8, 5, 35}, "12/35", "8/35", "5/35"},
                          {{0, 0, 0, 0}, "0/0", "0/0", "0/0"},
                          {{5, 4, 0, 3}, "5/3", "4/3", "0/3"}}; // shown as they come, never clamped
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ReportScene s(look, page("PrayerSubHabitReportSection"), 520, 220);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        for (const Case& c : cases) {
            // One scene takes the cases in turn, so the figures have to follow each change of the
            // stats.
            s.set("page", "stats", c.stats.toVariant());
            if (QByteArray(look) != "ar") {
                EXPECT_EQ(s.text("prayerSubHabitReportFigure_masjid"), c.masjid);
                EXPECT_EQ(s.text("prayerSubHabitReportFigure_adhkar"), c.adhkar);
                EXPECT_EQ(s.text("prayerSubHabitReportFigure_ayatulKursi"), c.ayatulKursi);
            }
        }
        // Back to the first case, so that the picture shows its figures and not the unclamped ones
        // of the last.
        s.set("page", "stats", cases[0].stats.toVariant());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-prayers-%1").arg(look));
        // Two-line titles stand whole.
        for (const char* title : {"prayerSubHabitReportTitle_masjid", "prayerSubHabitReportTitle_adhkar",
                                  "prayerSubHabitReportTitle_ayatulKursi"}) {
            QQuickItem* text = s.find(title);
            ASSERT_TRUE(text);
            // The section is only 520 wide here; a title that did not fit would be cut off and
            // report itself as truncated.
            EXPECT_FALSE(text->property("truncated").toBool()) << title;
        }
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("prayerSubHabitReportTitle_masjid"), "Prayed in\nthe Masjid");
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitReportScreens, TheScreenWithoutHabitsShowsTheControlsAndTheEmptyCardForEveryPeriod)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // Made before the scene, because the view reads the shared environment when it appears. No
        // store is set, so there is no habit to report on.
        ReportEnvironment env;
        ReportScene s(look, "        HabitReportView { objectName: \"view\"; anchors.fill: parent }", 720, 760);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        QQuickItem* view = s.find("view");
        ASSERT_TRUE(view);
        auto* model = view->property("viewModel").value<HabitReportViewModel*>();
        ASSERT_TRUE(model) << "the first appearance makes the model";
        // Opening records exactly one event with the starting period, week, and no change of
        // period.
        EXPECT_EQ(env.eventLines(), QStringList{"habit_report_opened period=week"});
        EXPECT_FALSE(s.shown("habitReportLoading"));

        for (const char* period : {"week", "month", "year"}) {
            SCOPED_TRACE(period);
            // The first click is on the week, which is already selected; it is recorded as a
            // change all the same, as the full list below shows.
            s.scene->click(s.find((QByteArray("habitReportPeriod_") + period).constData()));
            EXPECT_EQ(model->selectedPeriodText(), period);
            EXPECT_TRUE(s.shown("habitReportPeriodPicker"));
            EXPECT_TRUE(s.shown("habitReportNavigation"));
            EXPECT_TRUE(s.shown("habitReportEmpty"));
            EXPECT_FALSE(s.shown("habitReportPage"));
            saveScreen(s.scene->root.get(), QStringLiteral("habit-report-empty-%1-%2").arg(period, look));
        }
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("habitReportEmptyText"), "Add habits to see reports");
            EXPECT_EQ(s.text("habitReportPeriodTitle_week"), "Week");
            EXPECT_EQ(s.text("habitReportPeriodTitle_month"), "Month");
            EXPECT_EQ(s.text("habitReportPeriodTitle_year"), "Year");
        }
        // The period written again still reloads and is still recorded; a step back is recorded with
        // the period in force.
        s.scene->click(s.find("habitReportPeriod_year"));
        s.scene->click(s.find("habitReportPrevious"));
        EXPECT_EQ(env.eventLines(), (QStringList{"habit_report_opened period=week",
                                                 "habit_report_period_changed period=week",
                                                 "habit_report_period_changed period=month",
                                                 "habit_report_period_changed period=year",
                                                 "habit_report_period_changed period=year",
                                                 "habit_report_navigated direction=previous,period=year"}));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitReportScreens, ItsTextsAreInEnglishAndArabic)
{
    const QStringList keys{"Add habits to see reports", "Met", "Best Day", "Total Done", "Best Streak", "Best",
                           "PERFECT", "Prayed in\nthe Masjid", "Prayed Adhkar\nafter Salah", "Recited\nAyatul Kursi",
                           "%lld%", "%lldd"};
    // The result lists the missing keys, so a failure names them.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
    // The period titles have dotted keys: English words, and Arabic ones.
    const TranslationCatalogues builtIn;
    const auto english = builtIn.open(QStringLiteral("en"));
    const auto arabic = builtIn.open(QStringLiteral("ar"));
    ASSERT_TRUE(english && arabic);
    const std::pair<const char*, const char*> periods[] = {
        {"report_period.week", "Week"}, {"report_period.month", "Month"}, {"report_period.year", "Year"}};
    for (const auto& [key, word] : periods) {
        // A key that is absent from the catalogue does not compare equal to the word, so this also
        // checks that it exists.
        EXPECT_EQ(catalogueTranslation(*english, QString::fromLatin1(key)), QString::fromLatin1(word));
        const auto translated = catalogueTranslation(*arabic, QString::fromLatin1(key));
        ASSERT_TRUE(translated) << key;
        // An Arabic entry that only repeats the English word would pass the check before this one
        // but not here.
        EXPECT_NE(*translated, QString::fromLatin1(word)) << key;
    }
}

TEST(HabitReportScreens, TheScreenOverAStoreShowsEachPeriodAndStepsThroughThem)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ReportEnvironment env;
        // The folder is declared before the store so that the store is destroyed before its
        // directory is removed.
        QTemporaryDir folder;
        auto store = filledStore(folder.path());
        ASSERT_TRUE(store);
        // Set before the scene is built, since the view makes its model, and loads the first
        // report, on appearing.
        env.environment.store = store.get();
        ReportScene s(look, "        HabitReportView { objectName: \"view\"; anchors.fill: parent }", 720, 1000);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        auto* model = s.find("view")->property("viewModel").value<HabitReportViewModel*>();
        ASSERT_TRUE(model);

        // The page takes the screen's width less its margins.
        EXPECT_DOUBLE_EQ(s.find("weeklyGrid")->width(), 720 - 40);
        // The current week: four habit rows, the next chevron grey and disabled.
        EXPECT_TRUE(s.shown("habitReportPage"));
        EXPECT_FALSE(s.shown("habitReportEmpty"));
        EXPECT_TRUE(s.shown("weeklyHabitRow_3"));
        EXPECT_FALSE(s.find("weeklyHabitRow_4"));
        EXPECT_FALSE(s.text("habitReportTitle").isEmpty());
        QQuickItem* next = s.find("habitReportNext");
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->property("isEnabled").toBool());
        // Kept to compare with later: once a step back has been made, the chevron's colour must
        // differ from this one.
        const QColor greyed = colourOf(next);
        EXPECT_NEAR(greyed.alphaF(), 0.4, 0.01);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-store-week-%1").arg(look));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("habitReportTitle"), "14 - 20 Dec 2026");
            EXPECT_EQ(s.text("weeklyHabitName_3"), "Evening walk");
        }

        // A step back enables it; a click on it while it is disabled changes nothing.
        s.scene->click(next);
        EXPECT_FALSE(model->canGoForward());
        s.scene->click(s.find("habitReportPrevious"));
        EXPECT_TRUE(model->canGoForward());
        EXPECT_TRUE(next->property("isEnabled").toBool());
        EXPECT_NE(colourOf(next), greyed);
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("habitReportTitle"), "7 - 13 Dec 2026");
        }
        // One step forward leads back to the current week, so the chevron is disabled again.
        s.scene->click(next);
        EXPECT_FALSE(model->canGoForward());

        s.scene->click(s.find("habitReportPeriod_month"));
        EXPECT_TRUE(s.shown("monthlyCard_3"));
        EXPECT_TRUE(s.shown("prayerSubHabitReportSection"));
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-store-month-%1").arg(look));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("habitReportTitle"), "December 2026");
        }
        // From December this goes to November, still in 2026, so the year page opened next has the
        // title "2026".
        s.scene->click(s.find("habitReportPrevious"));

        s.scene->click(s.find("habitReportPeriod_year"));
        EXPECT_TRUE(s.shown("yearlyRow_3"));
        saveScreen(s.scene->root.get(), QStringLiteral("habit-report-store-year-%1").arg(look));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("habitReportTitle"), "2026");
        }

        EXPECT_EQ(env.eventLines(), (QStringList{"habit_report_opened period=week",
                                                 "habit_report_navigated direction=previous,period=week",
                                                 "habit_report_navigated direction=next,period=week",
                                                 "habit_report_period_changed period=month",
                                                 "habit_report_navigated direction=previous,period=month",
                                                 "habit_report_period_changed period=year"}));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
