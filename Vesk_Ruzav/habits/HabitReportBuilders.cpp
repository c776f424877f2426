/*
 * Computes the weekly, monthly and yearly habit reports from completion rows. Each builder first
 * reduces the rows to a set of done days per habit inside the period, then walks the calendar days
 * in order, counting done days and streaks, and turns the counts into a percentage rounded down.
 * firstCountedDay() and today bound the days that may count against a habit, while the grids and
 * completedDays of the weekly and monthly reports keep done days outside those bounds too. The
 * prayer figures are computed separately from ticks and rows, and the builders leave them unset.
 */
#include "habits/HabitReportBuilders.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitDays.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace HabitReportBuilders {

namespace {

// The completed days of each habit within [first, last], as Julian day numbers.
using DoneDays = QHash<QString, QSet<qint64>>;

// Using a set makes duplicate rows for the same habit and day count once. Julian day numbers rise
// by one per day, so the builders can step through them or subtract them directly.
DoneDays doneDaysBetween(const QList<HabitCompletion>& completions, QDate first, QDate last)
{
    DoneDays done;
    for (const HabitCompletion& row : completions) {
        if (!row.isCompleted || !row.day.isValid() || row.day < first || row.day > last)
            continue;
        done[row.habitId].insert(row.day.toJulianDay());
    }
    return done;
}

// Whether `day` counts for a habit first counted on `firstDay`: on or after that day, and not after today.
bool counts(QDate day, const std::optional<QDate>& firstDay, QDate today)
{
    return day <= today && (!firstDay || day >= *firstDay);
}

// Integer division rounds down: 2 of 3 gives 66, and 199 of 200 gives 99, so 100 appears only when
// every counted day is done. The monthly builder can pass a zero or negative `counted`, which
// yields 0 instead of a division by zero.
qint64 truncatedPercent(qint64 done, qint64 counted)
{
    if (counted < 1)
        return 0;
    return std::min<qint64>(100, done * 100 / counted);
}

} // namespace

// Both an invalid timestamp and one that yields no valid day end up as nullopt, which counts() and
// the builders read as "no lower bound".
std::optional<QDate> firstCountedDay(const HabitReportInfo& habit, const QTimeZone& zone)
{
    if (!habit.dateAdded.isValid())
        return std::nullopt;
    const QDate day = HabitDays::dayOf(habit.dateAdded, zone);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

WeeklyReportData buildWeeklyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                   QDate anchor, QDate today, const QTimeZone& zone)
{
    WeeklyReportData report;
    report.habits = habits;
    const QDate monday = HabitDays::weekStart(anchor);
    for (int i = 0; i < 7; ++i)
        report.weekDates.append(monday.addDays(i));
    const DoneDays done = doneDaysBetween(completions, monday, monday.addDays(6));

    QList<std::optional<QDate>> firstDays;
    firstDays.reserve(habits.size());
    report.completionGrid.reserve(habits.size());
    for (const HabitReportInfo& habit : habits) {
        // value() returns an empty set for a habit without rows, so that habit still gets a row of
        // seven false cells and the grid stays aligned with `habits`.
        const QSet<qint64> days = done.value(habit.habitId);
        QList<bool> row;
        row.reserve(7);
        for (const QDate& day : std::as_const(report.weekDates))
            row.append(days.contains(day.toJulianDay()));
        report.completionGrid.append(row);
        // firstDays, completionGrid and habits share one index; the loops below rely on it.
        firstDays.append(firstCountedDay(habit, zone));
    }

    // A perfect day: at least one habit counted that day, and every habit that counted was done. A habit
    // not yet added that day neither makes nor spoils it.
    for (int i = 0; i < 7; ++i) {
        const QDate day = report.weekDates[i];
        // The dates ascend, so once one lies after today the rest do too.
        if (day > today)
            break;
        qsizetype counted = 0;
        bool allDone = true;
        for (qsizetype h = 0; h < habits.size(); ++h) {
            if (!counts(day, firstDays[h], today))
                continue;
            ++counted;
            if (!report.completionGrid[h][i]) {
                allDone = false;
                break;
            }
        }
        if (counted > 0 && allDone)
            report.perfectDayIndices.append(i);
    }
    // Indices were appended from Monday on, so the best day is the earliest perfect one; with none
    // it stays unset.
    if (!report.perfectDayIndices.isEmpty())
        report.bestDayIndex = report.perfectDayIndices.first();

    // The three figures use different bounds. Take one habit added on Wednesday, today Friday,
    // done on Monday, Wednesday and Thursday: totalDone is 3, as it takes every ticked cell;
    // metPercentage is 66, from 2 done of the 3 days Wednesday to Friday; bestStreak is 2, from
    // Wednesday and Thursday.
    qint64 totalDone = 0;
    qint64 eligible = 0;
    qint64 eligibleDone = 0;
    qint64 bestStreak = 0;
    for (qsizetype h = 0; h < habits.size(); ++h) {
        qint64 run = 0;
        for (int i = 0; i < 7; ++i) {
            const QDate day = report.weekDates[i];
            const bool isDone = report.completionGrid[h][i];
            if (isDone)
                ++totalDone;
            if (counts(day, firstDays[h], today)) {
                ++eligible;
                if (isDone)
                    ++eligibleDone;
            }
            // Streaks stop at today but may include days before the habit was added, unlike the
            // percentage. `run` restarts for each habit, so a streak never joins two of them.
            if (day <= today) {
                run = isDone ? run + 1 : 0;
                bestStreak = std::max(bestStreak, run);
            }
        }
    }
    report.stats.totalDone = totalDone;
    report.stats.metPercentage = truncatedPercent(eligibleDone, eligible);
    report.stats.bestDayCount = report.perfectDayIndices.size();
    report.stats.bestStreak = bestStreak;
    return report;
}

MonthlyReportData buildMonthlyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                     QDate anchor, QDate today, const QTimeZone& zone)
{
    MonthlyReportData report;
    const QDate monthStart(anchor.year(), anchor.month(), 1);
    const qint64 daysInMonth = monthStart.daysInMonth();
    const QDate monthEnd = monthStart.addDays(daysInMonth - 1);
    // Ends up as the whole length for a past month, today's day number for the current one and 0
    // for a month still to come.
    qint64 daysPassed = 0;
    if (today >= monthEnd)
        daysPassed = daysInMonth;
    else if (today >= monthStart)
        daysPassed = today.day();
    const DoneDays done = doneDaysBetween(completions, monthStart, monthEnd);
    const QList<std::optional<QDate>> cells = HabitCalendar::monthCalendarDays(anchor);
    const qint64 firstJulian = monthStart.toJulianDay();

    report.habitCards.reserve(habits.size());
    for (const HabitReportInfo& habit : habits) {
        MonthlyHabitCard card;
        card.info = habit;
        card.calendarCells = cells;
        card.daysInMonth = daysInMonth;
        card.daysPassed = daysPassed;
        const QSet<qint64> days = done.value(habit.habitId);
        // Converts to 1-based days of the month: the 15th lies 14 days after the first, and 14 + 1
        // = 15. Done days before the habit was added or after today are kept here, and the loop
        // below leaves them out of the figures.
        for (qint64 julian : days)
            card.completedDays.insert(int(julian - firstJulian + 1));

        // The first day number of the month that counts for the habit.
        qint64 startDay = 1;
        // A habit added after the month gets a start one past its end, so the loop below runs zero
        // times. One added before the month, or without a valid date, starts at 1.
        if (const std::optional<QDate> added = firstCountedDay(habit, zone); added && *added > monthStart)
            startDay = *added > monthEnd ? daysInMonth + 1 : added->day();

        // Both ends are included: added on the 10th with today the 20th gives 20 - 10 + 1 = 11.
        // The result is zero or negative when the habit starts after the days passed, hence the
        // `counted > 0` test for isPerfect.
        const qint64 counted = daysPassed - startDay + 1;
        qint64 doneCounted = 0;
        qint64 run = 0;
        for (qint64 day = startDay; day <= daysPassed; ++day) {
            if (card.completedDays.contains(int(day))) {
                ++doneCounted;
                run += 1;
                card.bestStreak = std::max(card.bestStreak, run);
            } else {
                run = 0;
            }
        }
        card.completionPercentage = truncatedPercent(doneCounted, counted);
        card.isPerfect = counted > 0 && doneCounted == counted;
        report.habitCards.append(card);
    }
    return report;
}

YearlyReportData buildYearlyReport(const QList<HabitReportInfo>& habits, const QList<HabitCompletion>& completions,
                                   int year, QDate today, const QTimeZone& zone)
{
    YearlyReportData report;
    report.year = year;
    const QDate yearStart(year, 1, 1);
    const QDate yearEnd(year, 12, 31);
    // QDate rejects some years, such as year 0. Each habit still gets a row, with zero figures and
    // no heat map, so the rows keep matching `habits`.
    if (!yearStart.isValid() || !yearEnd.isValid()) {
        for (const HabitReportInfo& habit : habits)
            report.habitRows.append(YearlyHabitRow{habit, 0, 0, {}});
        return report;
    }
    const DoneDays done = doneDaysBetween(completions, yearStart, yearEnd);
    // For a future year this falls before 1 January, which makes countedStart later than `last`
    // and leaves all figures at 0.
    const QDate last = std::min(yearEnd, today);

    report.habitRows.reserve(habits.size());
    for (const HabitReportInfo& habit : habits) {
        YearlyHabitRow row;
        row.info = habit;
        const QSet<qint64> days = done.value(habit.habitId);
        const std::optional<QDate> added = firstCountedDay(habit, zone);

        // The lambda holds a reference to this iteration's `days`; that works because
        // yearHeatmap() calls it only while running and doesn't keep it.
        row.heatmapWeeks = yearHeatmap(year, today, added, [&days](QDate day) { return days.contains(day.toJulianDay()); });

        // Counted days run from the later of the day it was added and 1 January up to today (or
        // 31 December); only done days among them count, as the heat map shows them.
        const QDate countedStart = added ? std::max(*added, yearStart) : yearStart;
        qint64 counted = 0;
        qint64 doneCounted = 0;
        qint64 run = 0;
        if (countedStart <= last) {
            // daysTo() leaves out one end, so 1 is added: 10 January to 19 January is 9 + 1 = 10
            // counted days.
            counted = countedStart.daysTo(last) + 1;
            for (qint64 julian = countedStart.toJulianDay(); julian <= last.toJulianDay(); ++julian) {
                if (days.contains(julian)) {
                    ++doneCounted;
                    row.bestStreak = std::max(row.bestStreak, ++run);
                } else {
                    run = 0;
                }
            }
        }
        row.completionPercentage = truncatedPercent(doneCounted, counted);
        report.habitRows.append(row);
    }
    return report;
}

// Counts rows, not distinct days, and checks no dates, so the caller has to pass just the rows of
// the period.
qint64 countPrayerCompletions(const QList<HabitCompletion>& completions)
{
    qint64 count = 0;
    for (const HabitCompletion& row : completions) {
        if (row.isCompleted && HabitIds::isPrayerHabit(row.habitId))
            ++count;
    }
    return count;
}

std::optional<PrayerSubHabitStats> prayerSubHabitStats(const QList<PrayerSubHabitCompletion>& ticks,
                                                       qint64 prayerCompletions)
{
    PrayerSubHabitStats stats;
    stats.totalPrayerCompletions = prayerCompletions;
    bool anyTick = false;
    for (const PrayerSubHabitCompletion& tick : ticks) {
        if (!tick.isCompleted)
            continue;
        // Set before the type is looked up, so a completed tick of an unknown type adds to no
        // count but still makes the result present.
        anyTick = true;
        const std::optional<PrayerSubHabitType> type = prayerSubHabitType(tick.subHabitType);
        if (!type)
            continue;
        switch (*type) {
        case PrayerSubHabitType::prayedInMasjid:
            ++stats.masjidCount;
            break;
        case PrayerSubHabitType::prayedAdhkar:
            ++stats.adhkarCount;
            break;
        case PrayerSubHabitType::recitedAyatulKursi:
            ++stats.ayatulKursiCount;
            break;
        }
    }
    if (!anyTick && prayerCompletions == 0)
        return std::nullopt;
    return stats;
}

} // namespace HabitReportBuilders

// Starts at the Monday on or before 1 January and adds whole weeks until the next one would begin
// in the following year. The limit of 54 is reached by a leap year that starts on a Sunday: 2012
// has 1 January alone in its first week, 52 full weeks, then Monday 31 December.
QList<QList<HeatmapCell>> HabitReportBuilders::yearHeatmap(int year, QDate today, std::optional<QDate> added,
                                      const std::function<bool(QDate)>& isDone)
{
    QList<QList<HeatmapCell>> weeks;
    QDate weekStart = HabitDays::weekStart(QDate(year, 1, 1));
    while (weeks.size() < 54) {
        QList<HeatmapCell> week;
        week.reserve(7);
        for (int i = 0; i < 7; ++i) {
            // The order of the tests matters: a day outside the year or before `added` is empty
            // even if it lies ahead, and a day after today is future even if it has a completion.
            // isDone is asked only about the remaining days.
            const QDate day = weekStart.addDays(i);
            if (day.year() != year || (added && day < *added))
                week.append(HeatmapCell::empty);
            else if (day > today)
                week.append(HeatmapCell::future);
            else if (isDone(day))
                week.append(HeatmapCell::completed);
            else
                week.append(HeatmapCell::missed);
        }
        weeks.append(week);
        weekStart = weekStart.addDays(7);
        if (weekStart.year() > year)
            break;
    }
    return weeks;
}
