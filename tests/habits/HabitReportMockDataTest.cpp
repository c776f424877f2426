// The demonstration figures of the habit reports: repeatable from their seeds, and shaped like the
// store's reports.
#include "habits/HabitReportMockData.h"

#include "HabitReportTestHelpers.h"
#include "HabitsTestHelpers.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>

// The chain comes from three shifts, each xored into the state: left by 13 turns 1 into 8193,
// right by 7 adds 64, left by 17 adds 8257 * 131072. The last four digits of 1082269761 are 9761,
// which gives the draw 0.9761.
TEST(HabitReportMockData, TheGeneratorIsAFixedXorshift)
{
    // 1 -> 8193 -> 8257 -> 1082269761; the draw is the last four digits.
    HabitReportMockData::Generator one(1);
    EXPECT_DOUBLE_EQ(one.next(), 0.9761);
    // A state of zero stays zero through any shift and xor, so without the replacement each draw
    // would be 0.
    HabitReportMockData::Generator zero(0);
    EXPECT_DOUBLE_EQ(zero.next(), 0.9761); // a zero seed is replaced by 1
    HabitReportMockData::Generator again(1);
    // This generator is one draw behind the first one; the step brings both to the same state
    // before their second draws are compared.
    again.next();
    const double second = one.next();
    EXPECT_DOUBLE_EQ(again.next(), second);
    EXPECT_GE(second, 0.0);
    EXPECT_LT(second, 1.0);
}

TEST(HabitReportMockData, ThePeriodsFiguresAreTheSameOnEveryCall)
{
    // The current day is passed in, not read from a clock, so the figures do not depend on when
    // the test runs.
    const QDate today(2026, 12, 17);
    // A past week, then the Monday of the current week and today itself, where part of the period
    // still lies ahead. Comparing the variants covers the reports in the form that QML receives.
    for (QDate day : {QDate(2025, 3, 5), QDate(2026, 12, 14), QDate(2026, 12, 17)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(HabitReportMockData::weekReport(day, today, utc).toVariant(),
                  HabitReportMockData::weekReport(day, today, utc).toVariant());
        EXPECT_EQ(HabitReportMockData::monthReport(day, today, utc).toVariant(),
                  HabitReportMockData::monthReport(day, today, utc).toVariant());
        EXPECT_EQ(HabitReportMockData::yearReport(day.year(), today, utc).toVariant(),
                  HabitReportMockData::yearReport(day.year(), today, utc).toVariant());
    }
    // Any day of a week draws the same week.
    EXPECT_EQ(HabitReportMockData::weekReport(QDate(2025, 3, 3), today, utc).toVariant(),
              HabitReportMockData::weekReport(QDate(2025, 3, 9), today, utc).toVariant());
}

// Fixed figures of fixed periods: a change of the generator or of its seeds shows here.
TEST(HabitReportMockData, FixedPeriodsGiveFixedFigures)
{
    const QDate today(2026, 12, 17);
    const WeeklyReportData week = HabitReportMockData::weekReport(QDate(2025, 3, 5), today, utc);
    // One group per habit, Monday to Sunday, with x for a done day. The groups hold 6, 7, 6, 7, 2
    // and 6 marks, together the 34 checked next.
    EXPECT_EQ(gridText(week), QStringLiteral("xxxxx.x|xxxxxxx|.xxxxxx|xxxxxxx|x.x....|.xxxxxx"));
    EXPECT_EQ(week.stats.totalDone, 34);
    // Whole-number division drops the rest: 3400 / 42 is 80.95 and gives 80.
    EXPECT_EQ(week.stats.metPercentage, week.stats.totalDone * 100 / 42); // a past week counts all 42 cells

    const MonthlyReportData month = HabitReportMockData::monthReport(QDate(2025, 3, 5), today, utc);
    ASSERT_EQ(month.habitCards.size(), 6);
    QList<qint64> percentages;
    for (const MonthlyHabitCard& card : month.habitCards) {
        percentages << card.completionPercentage;
        EXPECT_EQ(card.daysPassed, 31);
        EXPECT_EQ(card.daysInMonth, 31);
    }
    // The percentages are rounded down: 30 of 31 days are 96.8 percent and show as 96, 13 of 31
    // are 41.9 and show as 41.
    EXPECT_EQ(percentages, (QList<qint64>{96, 96, 93, 93, 70, 41}));

    const YearlyReportData year = HabitReportMockData::yearReport(2025, today, utc);
    ASSERT_EQ(year.habitRows.size(), 6);
    QList<qint64> yearPercentages;
    for (const YearlyHabitRow& row : year.habitRows)
        yearPercentages << row.completionPercentage;
    EXPECT_EQ(yearPercentages, (QList<qint64>{95, 89, 86, 94, 78, 59}));
    // v = 95 + 89 + 86 + 94 + 78 = 442.
    EXPECT_EQ(year.prayerSubHabitStats, (PrayerSubHabitStats{147, 221, 176, 1326}));
}

TEST(HabitReportMockData, HabitsAndPrayerFigures)
{
    const QDate today(2026, 12, 17);
    const WeeklyReportData week = HabitReportMockData::weekReport(QDate(2026, 12, 14), today, utc);
    ASSERT_EQ(week.habits.size(), 6);
    // The order of the habits is part of the contract: the five prayers come first and the Quran
    // last. The sums over the first five rows below rely on it.
    EXPECT_EQ(week.habits.first().habitId, QStringLiteral("fajr_prayer"));
    EXPECT_EQ(week.habits.last().habitId, QStringLiteral("read_quran"));
    EXPECT_EQ(week.habits.last().sfSymbol, QStringLiteral("book"));
    EXPECT_FALSE(week.habits.last().isCustom);
    EXPECT_EQ(week.habits.first().dateAdded, QDateTime(QDate(2024, 1, 1), QTime(0, 0), utc));

    // The week's prayer figures come from the done cells of the five prayers.
    qint64 prayerCells = 0;
    for (int i = 0; i < 5; ++i)
        prayerCells += week.completionGrid[i].count(true);
    // The ASSERT guards the dereference that follows. The shares are rounded down: 28 done prayer
    // cells would give 8, 14, 11 and the total 28.
    ASSERT_TRUE(week.prayerSubHabitStats);
    EXPECT_EQ(*week.prayerSubHabitStats,
              (PrayerSubHabitStats{prayerCells * 3 / 10, prayerCells / 2, prayerCells * 4 / 10, prayerCells}));
    // Today is a Thursday: nothing after it is drawn, and four days count.
    for (const QList<bool>& row : week.completionGrid) {
        EXPECT_FALSE(row[4]);
        EXPECT_FALSE(row[5]);
        EXPECT_FALSE(row[6]);
    }
    // Only the days up to Thursday count, 6 habits * 4 days = 24 cells, not the 42 of a full week.
    EXPECT_EQ(week.stats.metPercentage, week.stats.totalDone * 100 / 24);
    for (int index : week.perfectDayIndices)
        EXPECT_LE(index, 3);

    const YearlyReportData year = HabitReportMockData::yearReport(2025, today, utc);
    qint64 v = 0;
    for (int i = 0; i < 5; ++i)
        v += year.habitRows[i].completionPercentage;
    // The year derives its prayer figures from the sum of the five percentages, not from counted
    // days. With a sum of 442 they are 147, 221, 176 and 1326, each division rounded down.
    EXPECT_EQ(*year.prayerSubHabitStats, (PrayerSubHabitStats{v / 3, v / 2, 2 * v / 5, 3 * v}));
}

TEST(HabitReportMockData, PeriodsAfterTodayAreEmpty)
{
    const QDate today(2026, 12, 17);
    // The Monday right after the current week, so the first week with no day to draw.
    const WeeklyReportData week = HabitReportMockData::weekReport(QDate(2026, 12, 21), today, utc);
    EXPECT_EQ(gridText(week), QStringLiteral(".......|.......|.......|.......|.......|......."));
    EXPECT_TRUE(week.perfectDayIndices.isEmpty());
    // No best day is an unset value, since index 0 would mean Monday.
    EXPECT_FALSE(week.bestDayIndex);
    // With no day passed there are no cells to divide by, and the percentage is 0.
    EXPECT_EQ(week.stats.metPercentage, 0);
    EXPECT_EQ(week.stats.bestStreak, 0);

    const MonthlyReportData month = HabitReportMockData::monthReport(QDate(2027, 1, 1), today, utc);
    for (const MonthlyHabitCard& card : month.habitCards) {
        EXPECT_EQ(card.daysPassed, 0);
        EXPECT_TRUE(card.completedDays.isEmpty());
        EXPECT_EQ(card.completionPercentage, 0);
        // None done out of no days passed does not make a card perfect.
        EXPECT_FALSE(card.isPerfect);
    }
    // The prayer figures are present and zero rather than unset, so the dereference is valid for a
    // future period too.
    EXPECT_EQ(*month.prayerSubHabitStats, (PrayerSubHabitStats{0, 0, 0, 0}));

    // 2028 is a leap year starting on a Saturday.
    const YearlyReportData year = HabitReportMockData::yearReport(2028, today, utc);
    for (const YearlyHabitRow& row : year.habitRows) {
        EXPECT_EQ(countCells(row, HeatmapCell::future), 366);
        EXPECT_EQ(countCells(row, HeatmapCell::completed) + countCells(row, HeatmapCell::missed), 0);
        EXPECT_EQ(row.heatmapWeeks.first(), (QList<HeatmapCell>{HeatmapCell::empty, HeatmapCell::empty,
                                                                HeatmapCell::empty, HeatmapCell::empty,
                                                                HeatmapCell::empty, HeatmapCell::future,
                                                                HeatmapCell::future}));
        EXPECT_EQ(row.completionPercentage, 0);
    }
    EXPECT_EQ(*year.prayerSubHabitStats, (PrayerSubHabitStats{0, 0, 0, 0}));
}

TEST(HabitReportMockData, YearStartingOnASundayAndPastYearsDrawEveryDay)
{
    const QDate today(2026, 12, 17);
    // 1 January 2023 is a Sunday.
    const YearlyReportData year = HabitReportMockData::yearReport(2023, today, utc);
    for (const YearlyHabitRow& row : year.habitRows) {
        const QList<HeatmapCell>& first = row.heatmapWeeks.first();
        // Weeks start on Monday, so a Sunday fills only the last place of the first column and
        // leaves six blanks before it.
        EXPECT_EQ(first.count(HeatmapCell::empty), 6);
        EXPECT_NE(first[6], HeatmapCell::empty);
        EXPECT_NE(first[6], HeatmapCell::future);
        EXPECT_EQ(countCells(row, HeatmapCell::completed) + countCells(row, HeatmapCell::missed), 365);
        // 6 blanks and 365 days make 371 cells, exactly 53 full weeks.
        EXPECT_EQ(row.heatmapWeeks.size(), 53);
    }
    const MonthlyReportData month = HabitReportMockData::monthReport(QDate(2024, 2, 10), today, utc);
    for (const MonthlyHabitCard& card : month.habitCards) {
        // February 2024 is a leap month, and being past it counts in full.
        EXPECT_EQ(card.daysPassed, 29);
        EXPECT_LE(card.completionPercentage, 100);
        // Completed days are day numbers of the month starting at 1, not indexes starting at 0.
        for (int day : card.completedDays) {
            EXPECT_GE(day, 1);
            EXPECT_LE(day, 29);
        }
    }
}
