// The weekly, monthly and yearly habit reports built from rows, and the prayer figures of a period.
#include "habits/HabitCalendar.h"
#include "habits/HabitReportBuilders.h"

#include "HabitReportTestHelpers.h"
#include "HabitsTestHelpers.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>

namespace {

// Feeds hand-made habits and completion rows to HabitReportBuilders and compares the result with
// figures worked out by hand. habit() and done() make the input, while gridText(), heatmapText()
// and countCells() boil a report down to short strings and counts that a table can hold. Today and
// the time zone are handed to the report builders as arguments, so the expected values are tied to
// fixed dates. One rule runs through the three reports: a habit's days count from the day it was
// added up to today, both included, and percentages lose their fraction. The tests share only
// constants, so their order does not matter.
HabitReportInfo habit(const QString& id, QDate added, const QTimeZone& zone = utc, QTime at = QTime(9, 0))
{
    // The id fills the first two fields, so a test needs no separate text. The moment of adding
    // carries its zone, because the reports turn it into a calendar day in the zone they are
    // given.
    return HabitReportInfo{id, id, QStringLiteral("star.fill"), QColor(Qt::red), false, QDateTime(added, at, zone)};
}

// Completed rows of `id` on `first` plus each offset.
QList<HabitCompletion> done(const QString& id, QDate first, const QList<int>& offsets)
{
    // Offset 0 is `first` itself, so {0, 2} from a Monday gives Monday and Wednesday. The order
    // and any duplicates of the offsets carry over into the rows.
    QList<HabitCompletion> rows;
    for (int offset : offsets)
        rows.append(HabitCompletion{id, first.addDays(offset), true});
    return rows;
}

QList<int> range(int first, int last)
{
    // Both ends are included: range(2, 6) is 2, 3, 4, 5, 6. The list is empty when `last` is below
    // `first`.
    QList<int> list;
    for (int i = first; i <= last; ++i)
        list.append(i);
    return list;
}

// A heat map written week by week: c completed, m missed, f future, '.' empty.
QString heatmapText(const YearlyHabitRow& row)
{
    // A week keeps one letter per cell, so its text is seven long when the week has seven cells. A
    // new HeatmapCell value needs its own case here, or its cells would vanish from the text and
    // shift the rest.
    QStringList weeks;
    for (const QList<HeatmapCell>& week : row.heatmapWeeks) {
        QString text;
        for (HeatmapCell cell : week) {
            switch (cell) {
            case HeatmapCell::completed:
                text += QLatin1Char('c');
                break;
            case HeatmapCell::missed:
                text += QLatin1Char('m');
                break;
            case HeatmapCell::future:
                text += QLatin1Char('f');
                break;
            case HeatmapCell::empty:
                text += QLatin1Char('.');
                break;
            }
        }
        weeks << text;
    }
    return weeks.join(QLatin1Char('|'));
}

// 2025-03-03 is a Monday.
const QDate monday(2025, 3, 3);
// This id must not be one of a prayer: the prayer figures test adds a completed row of it and
// expects it to be left out of the count.
const QString a = QStringLiteral("read_quran");
const QString b = QStringLiteral("custom_b");

} // namespace

TEST(HabitWeeklyReport, PerfectDaysMetPercentageAndBestRun)
{
    const QDate longAgo(2024, 1, 1);
    // In `grid` each habit is a block of seven marks, Monday first. `perfect` holds day indices
    // with Monday as 0. `met` covers only the counted days, whereas `totalDone` takes every
    // completed row of the week, even before the day added or after today.
    struct Case {
        const char* name;
        QList<HabitReportInfo> habits;
        QList<HabitCompletion> rows;
        QDate today;
        QString grid;
        QList<int> perfect;
        qint64 met;
        qint64 totalDone;
        qint64 bestStreak;
    };
    // Worked figures: ticks on Monday and Wednesday with today on Wednesday give 2 of 3 days, 66.
    // Five ticks of two habits over a whole week give 5 of 14, 35. In the case with a tick before
    // the day added, 12 are done but only 7 + 4 = 11 of 11 days count, so 100. With today on
    // Saturday, the Sunday tick of the second habit is in the 12 done but not in the percentage,
    // (5 + 6) of 12 = 91, nor in its run of 6.
    const Case cases[] = {
        {"the Monday of the current week counts alone",
         {habit(a, longAgo), habit(b, longAgo)}, done(a, monday, {0}) + done(b, monday, {0}), monday,
         "x......|x......", {0}, 100, 2, 1},
        {"today's column counts before the day ends",
         {habit(a, longAgo)}, done(a, monday, {0, 2}), monday.addDays(2),
         "x.x....", {0, 2}, 66, 2, 1},
        {"Monday and Wednesday perfect, Tuesday not",
         {habit(a, longAgo), habit(b, longAgo)}, done(a, monday, {0, 1, 2}) + done(b, monday, {0, 2}),
         monday.addDays(6), "xxx....|x.x....", {0, 2}, 35, 5, 3},
        {"a habit added on Wednesday does not spoil Monday and Tuesday",
         {habit(a, monday.addDays(2)), habit(b, longAgo)}, done(a, monday, range(2, 6)) + done(b, monday, range(0, 6)),
         monday.addDays(6), "..xxxxx|xxxxxxx", range(0, 6), 100, 12, 7},
        {"a day on which no habit was added yet is not perfect",
         {habit(a, monday.addDays(3))}, done(a, monday, range(3, 5)), monday.addDays(5),
         "...xxx.", {3, 4, 5}, 100, 3, 3},
        {"a tick before the habit was added is done but never lifts the percentage past 100",
         {habit(a, longAgo), habit(b, monday.addDays(3))}, done(a, monday, range(0, 6)) + done(b, monday, {0, 3, 4, 5, 6}),
         monday.addDays(6), "xxxxxxx|x..xxxx", range(0, 6), 100, 12, 7},
        {"runs stop at a gap and at today",
         {habit(a, longAgo), habit(b, longAgo)}, done(a, monday, {0, 1, 3, 4, 5}) + done(b, monday, range(0, 6)),
         monday.addDays(5), "xx.xxx.|xxxxxxx", {0, 1, 3, 4, 5}, 91, 12, 6},
        {"a week after today counts nothing",
         {habit(a, longAgo)}, done(a, monday, {1}), monday.addDays(-1),
         ".x.....", {}, 0, 1, 0},
        {"a past week counts all its days",
         {habit(a, longAgo), habit(b, longAgo)}, done(a, monday, range(0, 6)) + done(b, monday, {0, 1, 2, 3}),
         QDate(2025, 4, 1), "xxxxxxx|xxxx...", {0, 1, 2, 3}, 78, 11, 7},
        {"no habits", {}, done(a, monday, {0}), monday.addDays(6), "", {}, 0, 0, 0},
        {"rows not completed and rows of other weeks are left out",
         {habit(a, longAgo)},
         QList<HabitCompletion>{{a, monday, false}, {a, monday.addDays(-1), true}, {a, monday.addDays(7), true}},
         monday.addDays(6), ".......", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any day of the week anchors it.
        for (int anchorOffset : {0, 3, 6}) {
            const WeeklyReportData report =
                HabitReportBuilders::buildWeeklyReport(c.habits, c.rows, monday.addDays(anchorOffset), c.today, utc);
            // The grid shows completed rows as they are, also on days that the percentage leaves
            // out.
            EXPECT_EQ(gridText(report), c.grid);
            EXPECT_EQ(report.perfectDayIndices, c.perfect);
            // The best day is the earliest perfect one, and there is none without a perfect day.
            // The explicit std::optional<int> gives both branches of the conditional a common
            // type, which std::nullopt and a plain int lack.
            EXPECT_EQ(report.bestDayIndex, c.perfect.isEmpty() ? std::nullopt : std::optional<int>(c.perfect.first()));
            EXPECT_EQ(report.stats.bestDayCount, c.perfect.size());
            EXPECT_EQ(report.stats.metPercentage, c.met);
            EXPECT_EQ(report.stats.totalDone, c.totalDone);
            EXPECT_EQ(report.stats.bestStreak, c.bestStreak);
            // An ASSERT, since first() and last() below need a list that is not empty.
            ASSERT_EQ(report.weekDates.size(), 7);
            EXPECT_EQ(report.weekDates.first(), monday);
            EXPECT_EQ(report.weekDates.last(), monday.addDays(6));
            // Habits not yet added in this week still keep their row, so the rows of the grid
            // match the habits by position.
            EXPECT_EQ(report.habits.size(), c.habits.size());
        }
    }
}

// The week of the spring change in Berlin (Sunday 29 March 2026 has 23 hours). A habit added half an
// hour after midnight on Wednesday, Berlin time, was added on Tuesday in UTC: its days count from
// Wednesday, as the computer's clock showed.
TEST(HabitWeeklyReport, SummerTimeWeekInBerlinCountsTheDaysOfTheClocksZone)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDate weekMonday(2026, 3, 23);
    // 00:30 on Wednesday 25 March is 23:30 on Tuesday 24 March in UTC, as Berlin is still one hour
    // ahead before the change on Sunday.
    const QList<HabitReportInfo> habits{habit(a, weekMonday.addDays(2), berlin, QTime(0, 30))};
    const QList<HabitCompletion> rows = done(a, weekMonday, range(2, 6));

    const WeeklyReportData report =
        HabitReportBuilders::buildWeeklyReport(habits, rows, QDate(2026, 3, 29), QDate(2026, 3, 29), berlin);
    // Five counted days, Wednesday to Sunday, all done: 5 of 5 is 100. The short Sunday must still
    // count as a whole day, in the run as well as in the week's dates.
    EXPECT_EQ(gridText(report), QStringLiteral("..xxxxx"));
    EXPECT_EQ(report.perfectDayIndices, (QList<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(report.stats.metPercentage, 100);
    EXPECT_EQ(report.stats.bestStreak, 5);
    EXPECT_EQ(report.weekDates.last(), QDate(2026, 3, 29));

    // The same instant read in UTC falls on Tuesday, which then counts as missed.
    const WeeklyReportData inUtc =
        HabitReportBuilders::buildWeeklyReport(habits, rows, QDate(2026, 3, 29), QDate(2026, 3, 29), utc);
    // Counting from Tuesday makes six days with five done, 5 of 6 = 83. Tuesday is not perfect
    // because the habit is missed then, and Monday is not because no habit was added yet.
    EXPECT_EQ(inUtc.stats.metPercentage, 83);
    EXPECT_EQ(inUtc.perfectDayIndices, (QList<int>{2, 3, 4, 5, 6}));
}

TEST(HabitMonthlyReport, CardsCountFromTheDayAddedUpToToday)
{
    const QDate longAgo(2024, 1, 1);
    const QDate march(2025, 3, 1);
    // `completedDays` holds days of the month starting at 1, while the rows use offsets from the
    // first: offset 3 is the 4th. `daysPassed` runs from the first of the month to today whatever
    // the day added, so it is not what the percentage is divided by.
    struct Case {
        const char* name;
        HabitReportInfo habit;
        QList<HabitCompletion> rows;
        QDate anchor;
        QDate today;
        QList<int> completedDays;
        qint64 percentage;
        qint64 bestStreak;
        bool isPerfect;
        qint64 daysInMonth;
        qint64 daysPassed;
    };
    // Added on the 4th with today on the 10th, seven days count and six are done: 6 of 7 = 85,
    // with a best run of 3 on either side of the missed 7th. Added on the 10th with today on the
    // 12th, 3 of 3 is 100 and perfect, although 12 days have passed and the tick on the 5th is
    // listed too. When no day counts, as in a month after today, the percentage is 0 and the card
    // is not perfect.
    const Case cases[] = {
        {"a past month done every day", habit(a, longAgo), done(a, march, range(0, 30)), QDate(2025, 3, 17),
         QDate(2025, 6, 1), range(1, 31), 100, 31, true, 31, 31},
        {"the current month on the 10th, added on the 4th, the 7th missed", habit(a, QDate(2025, 3, 4)),
         done(a, march, {3, 4, 5, 7, 8, 9}), march, QDate(2025, 3, 10), {4, 5, 6, 8, 9, 10}, 85, 3, false, 31, 10},
        {"a tick before the day added is shown but not counted", habit(a, QDate(2025, 3, 10)),
         done(a, march, {4, 9, 10, 11}), march, QDate(2025, 3, 12), {5, 10, 11, 12}, 100, 3, true, 31, 12},
        {"a habit added after the month", habit(a, QDate(2025, 4, 2)), done(a, march, {0, 1}), march,
         QDate(2025, 5, 1), {1, 2}, 0, 0, false, 31, 31},
        {"a month after today", habit(a, longAgo), {}, QDate(2025, 4, 1), QDate(2025, 3, 31), {}, 0, 0, false, 30, 0},
        {"the last day of the month counts the whole month", habit(a, longAgo), done(a, march, range(0, 29)), march,
         QDate(2025, 3, 31), range(1, 30), 96, 30, false, 31, 31},
        {"a leap February", habit(a, longAgo), done(a, QDate(2024, 2, 1), range(0, 28)), QDate(2024, 2, 29),
         QDate(2024, 3, 1), range(1, 29), 100, 29, true, 29, 29},
        {"the first day of the current month, not done yet", habit(a, longAgo), {}, march, march, {}, 0, 0, false, 31, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthlyReportData report =
            HabitReportBuilders::buildMonthlyReport({c.habit, habit(b, longAgo)}, c.rows, c.anchor, c.today, utc);
        ASSERT_EQ(report.habitCards.size(), 2);
        const MonthlyHabitCard& card = report.habitCards.first();
        EXPECT_EQ(card.info.habitId, a);
        // Sorted in a copy, so that the comparison does not rest on the order in which the card
        // keeps its days.
        QList<int> days(card.completedDays.cbegin(), card.completedDays.cend());
        std::sort(days.begin(), days.end());
        EXPECT_EQ(days, c.completedDays);
        EXPECT_EQ(card.completionPercentage, c.percentage);
        EXPECT_EQ(card.bestStreak, c.bestStreak);
        EXPECT_EQ(card.isPerfect, c.isPerfect);
        EXPECT_EQ(card.daysInMonth, c.daysInMonth);
        EXPECT_EQ(card.daysPassed, c.daysPassed);
        EXPECT_EQ(card.calendarCells, HabitCalendar::monthCalendarDays(c.anchor));
        // The other habit has no rows: nothing done, never perfect.
        EXPECT_TRUE(report.habitCards[1].completedDays.isEmpty());
        EXPECT_EQ(report.habitCards[1].completionPercentage, 0);
        EXPECT_FALSE(report.habitCards[1].isPerfect);
    }
}

TEST(HabitYearlyReport, HeatMapsStartOnTheMondayBeforeTheFirstOfJanuary)
{
    const QDate longAgo(2000, 1, 1);
    // The grid begins on a Monday, so the year's first weekday decides the empty cells in front,
    // and those plus the year's length decide the number of weeks. For 2012, 6 empty cells + 366
    // days = 372 = 53 * 7 + 1, hence 54 weeks with a single day in the last. For 2023, 6 + 365 =
    // 371 fills exactly 53 weeks.
    struct Case {
        const char* name;
        int year;
        int weeks;
        QString firstWeek;
        QString lastWeek;
    };
    // Past years with nothing done: every day of the year missed.
    const Case cases[] = {
        {"2024 starts on a Monday", 2024, 53, "mmmmmmm", "mm....."},
        {"2023 starts on a Sunday", 2023, 53, "......m", "mmmmmmm"},
        {"2026 starts on a Thursday", 2026, 53, "...mmmm", "mmmm..."},
        {"2012 is a leap year starting on a Sunday", 2012, 54, "......m", "m......"},
        {"2018 starts on a Monday and ends on a Monday", 2018, 53, "mmmmmmm", "m......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Today lies after all the tested years and the habit was added before them, so no cell is
        // future and the empty ones are only padding.
        const YearlyReportData report =
            HabitReportBuilders::buildYearlyReport({habit(a, longAgo)}, {}, c.year, QDate(2027, 6, 1), utc);
        EXPECT_EQ(report.year, c.year);
        ASSERT_EQ(report.habitRows.size(), 1);
        const YearlyHabitRow& row = report.habitRows.first();
        EXPECT_EQ(row.heatmapWeeks.size(), c.weeks);
        // 54 is the most a year can need: a leap year that starts on a Sunday.
        EXPECT_LE(row.heatmapWeeks.size(), 54);
        EXPECT_EQ(heatmapText(row).section(QLatin1Char('|'), 0, 0), c.firstWeek);
        EXPECT_EQ(heatmapText(row).section(QLatin1Char('|'), -1), c.lastWeek);
        // Padding must not count as missed, so the missed cells add up to the days of the year,
        // 365 or 366.
        EXPECT_EQ(countCells(row, HeatmapCell::missed), QDate(c.year, 1, 1).daysInYear());
        EXPECT_EQ(row.completionPercentage, 0);
        EXPECT_EQ(row.bestStreak, 0);
    }
}

TEST(HabitYearlyReport, PercentagesAndRunsCountFromTheDayAddedUpToToday)
{
    // The last four numbers cover the whole grid and sum to 371 in each case, 53 weeks of 7. 2025
    // starts on a Wednesday, so its padding is 2 cells in front and 4 behind, the 6 in the sums
    // below; 2026 has 3 and 3.
    struct Case {
        const char* name;
        HabitReportInfo habit;
        QList<HabitCompletion> rows;
        int year;
        QDate today;
        qint64 percentage;
        qint64 bestStreak;
        qsizetype completed, missed, future, empty;
    };
    const QDate jan1(2025, 1, 1);
    // Unlike the month's card, the heat map leaves a tick before the day added empty. Ticks on 1
    // to 15 January for a habit added on the 11th give 5 completed cells and a run of 5, not 15.
    // By 20 January ten days count, so the percentage is 50. For 31 ticks in a full year, 31 of
    // 365 is 8.
    const Case cases[] = {
        // 1 March to 31 December: 306 days, 100 of them done.
        {"added on 1 March of a past year, done on 100 days", habit(a, QDate(2025, 3, 1)),
         done(a, QDate(2025, 3, 1), range(0, 99)), 2025, QDate(2026, 2, 1), 32, 100, 100, 206, 0, 59 + 6},
        {"the current year: days after today are future", habit(a, QDate(2024, 6, 1)), done(a, jan1, range(0, 9)), 2025,
         QDate(2025, 1, 20), 50, 10, 10, 10, 345, 6},
        {"days before the habit was added are empty, never missed, and do not count", habit(a, QDate(2025, 1, 11)),
         done(a, jan1, range(0, 19)), 2025, QDate(2025, 1, 20), 100, 10, 10, 0, 345, 6 + 10},
        // Ten ticks before the day added and five after it: half of the ten counted days.
        {"ticks before the day added never lift the percentage", habit(a, QDate(2025, 1, 11)),
         done(a, jan1, range(0, 14)), 2025, QDate(2025, 1, 20), 50, 5, 5, 5, 345, 6 + 10},
        {"a year after today is all future", habit(a, QDate(2024, 6, 1)), {}, 2026, QDate(2025, 12, 31), 0, 0, 0, 0,
         365, 3 + 3},
        {"a habit added after the year", habit(a, QDate(2026, 2, 1)), done(a, jan1, {0, 1}), 2025, QDate(2026, 6, 1), 0,
         0, 0, 0, 0, 365 + 6},
        {"the last day of a year counts it whole", habit(a, QDate(2024, 1, 1)), done(a, QDate(2025, 12, 1), range(0, 30)),
         2025, QDate(2025, 12, 31), 8, 31, 31, 334, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YearlyReportData report = HabitReportBuilders::buildYearlyReport({c.habit}, c.rows, c.year, c.today, utc);
        ASSERT_EQ(report.habitRows.size(), 1);
        const YearlyHabitRow& row = report.habitRows.first();
        EXPECT_EQ(row.completionPercentage, c.percentage);
        EXPECT_EQ(row.bestStreak, c.bestStreak);
        EXPECT_EQ(countCells(row, HeatmapCell::completed), c.completed);
        EXPECT_EQ(countCells(row, HeatmapCell::missed), c.missed);
        EXPECT_EQ(countCells(row, HeatmapCell::future), c.future);
        EXPECT_EQ(countCells(row, HeatmapCell::empty), c.empty);
    }
}

TEST(HabitYearlyReport, EveryHabitGetsItsRowInOrder)
{
    // The second habit is added only after the year and still gets its row, with its tick in May
    // not counted. Rows thus stay aligned with the list of habits passed in.
    const YearlyReportData report = HabitReportBuilders::buildYearlyReport(
        {habit(a, QDate(2025, 1, 1)), habit(b, QDate(2027, 1, 1))}, done(b, QDate(2025, 5, 1), {0}), 2025,
        QDate(2025, 12, 31), utc);
    ASSERT_EQ(report.habitRows.size(), 2);
    EXPECT_EQ(report.habitRows[0].info.habitId, a);
    EXPECT_EQ(report.habitRows[1].info.habitId, b);
    EXPECT_EQ(report.habitRows[1].completionPercentage, 0);
    EXPECT_EQ(countCells(report.habitRows[1], HeatmapCell::completed), 0);
    EXPECT_TRUE(HabitReportBuilders::buildYearlyReport({}, {}, 2025, QDate(2025, 12, 31), utc).habitRows.isEmpty());
}

TEST(HabitReportPrayerFigures, CountRowsOfTicksAndPrayers)
{
    const QDate day(2025, 3, 3);
    const QString fajr = QStringLiteral("fajr_prayer");
    const QString masjid = QStringLiteral("prayed_in_masjid");
    const QString adhkar = QStringLiteral("prayed_adhkar");
    const QString kursi = QStringLiteral("recited_ayatul_kursi");
    // Three rows count: fajr and ishaa on the first day and asr on the second. The asr row that is
    // not completed and the row of another habit do not.
    const QList<HabitCompletion> prayers{{fajr, day, true},
                                         {QStringLiteral("ishaa_prayer"), day, true},
                                         {QStringLiteral("asr_prayer"), day.addDays(1), true},
                                         {QStringLiteral("asr_prayer"), day.addDays(2), false},
                                         {a, day, true}};
    EXPECT_EQ(HabitReportBuilders::countPrayerCompletions(prayers), 3);

    // The expected figures stand in the order masjid, adhkar, ayatul kursi, prayers completed. The
    // last one is the number passed in, not derived from the ticks.
    struct Case {
        const char* name;
        QList<PrayerSubHabitCompletion> ticks;
        qint64 prayerCompletions;
        std::optional<PrayerSubHabitStats> expected;
    };
    // There are no figures only when both the ticked rows and the prayers are zero; three prayers
    // without a tick still give a result with zeros. In the last case the same tick on two days
    // counts twice, and the unticked kursi row leaves 1 of 2.
    const Case cases[] = {
        {"nothing at all", {}, 0, std::nullopt},
        {"unticked rows only", {{fajr, day, masjid, false}}, 0, std::nullopt},
        {"prayers without ticks", {}, 3, PrayerSubHabitStats{0, 0, 0, 3}},
        {"ticks counted as rows",
         {{fajr, day, masjid, true}, {fajr, day.addDays(1), masjid, true}, {fajr, day, adhkar, true},
          {fajr, day, kursi, false}, {QStringLiteral("asr_prayer"), day, kursi, true}},
         2, PrayerSubHabitStats{2, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HabitReportBuilders::prayerSubHabitStats(c.ticks, c.prayerCompletions), c.expected);
    }
}
