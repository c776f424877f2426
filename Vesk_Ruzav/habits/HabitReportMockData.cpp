/*
 * Makes up weekly, monthly and yearly reports for a fixed table of habits, in the same record
 * types the real builders fill. Each report seeds one HabitDraws per habit from the period and the
 * habit's row, then draws the days in order up to today and derives streaks, percentages and
 * prayer figures from the results. The draws depend on their sequence, so skipping, adding or
 * reordering one changes the days after it. The habit list from infos() and the table from
 * habits() are read by the same index.
 */
#include "habits/HabitReportMockData.h"

#include "habits/HabitCalendar.h"
#include "habits/HabitCatalogue.h"
#include "habits/HabitDays.h"
#include "habits/HabitModels.h"
#include "habits/HabitReportBuilders.h"
#include "ui-kit/Localization.h"

#include <QSet>

#include <algorithm>

namespace HabitReportMockData {

namespace {

// Keeps the order of habits(), which lets the reports pair list[i] with habits()[i]. Names are
// looked up by key, such as "habit.read_quran".
QList<HabitReportInfo> infos(const QTimeZone& zone)
{
    const QDateTime added = QDate(2024, 1, 1).startOfDay(zone);
    QList<HabitReportInfo> list;
    for (const MockHabit& habit : habits()) {
        list.append(HabitReportInfo{habit.id, appLocalized(QStringLiteral("habit.") + habit.id), habit.sfSymbol,
                                    habit.backgroundColor, false, added});
    }
    return list;
}

// Draws days of one habit in order: a done day raises the chance of the next drawn one.
class HabitDraws {
public:
    // Create one per habit and period: the remembered previous day would otherwise carry over from
    // one habit to the next.
    HabitDraws(quint64 seed, double rate) : m_generator(seed), m_rate(rate) {}
    bool drawDay()
    {
        // After a done day the chance rises by 0.15 but stops at 0.95, so even a strong habit can
        // miss: a rate of 0.5 becomes 0.65, and 0.85 becomes 0.95. This makes done days cluster
        // into streaks.
        const double threshold = m_previousDone ? std::min(0.95, m_rate + 0.15) : m_rate;
        m_previousDone = m_generator.next() < threshold;
        return m_previousDone;
    }

private:
    Generator m_generator;
    double m_rate;
    // Starts false, so the first day is drawn at the plain rate.
    bool m_previousDone = false;
};

// Rounds down, and gives 0 when no day has passed yet.
qint64 truncatedPercent(qint64 done, qint64 counted)
{
    if (counted < 1)
        return 0;
    return std::min<qint64>(100, done * 100 / counted);
}

// Figures of the prayer sub-habits made up from the number of done prayer days.
PrayerSubHabitStats statsFromPrayerDays(qint64 t)
{
    // Each share is rounded down on its own: 7 prayer days give 2, 3, 2 and a total of 7. The
    // shares overlap and need not add up to the total; 10 days give 3, 5 and 4.
    return PrayerSubHabitStats{t * 3 / 10, t * 5 / 10, t * 4 / 10, t};
}

} // namespace

// The table is built once and returned by reference. A row's position feeds the seeds, so moving a
// row changes its invented days.
const QList<MockHabit>& habits()
{
    static const QList<MockHabit> table{
        {QStringLiteral("fajr_prayer"), QStringLiteral("sunrise"), standardHabitColor(QStringLiteral("mint")), 0.85},
        {QStringLiteral("dhuhr_prayer"), QStringLiteral("sun.max"), standardHabitColor(QStringLiteral("green")), 0.75},
        {QStringLiteral("asr_prayer"), QStringLiteral("sun.min"), standardHabitColor(QStringLiteral("yellow")), 0.7},
        {QStringLiteral("maghrib_prayer"), QStringLiteral("sunset"), standardHabitColor(QStringLiteral("red")), 0.9},
        {QStringLiteral("ishaa_prayer"), QStringLiteral("moon.stars"), standardHabitColor(QStringLiteral("purple")), 0.65},
        {QStringLiteral("read_quran"), QStringLiteral("book"), standardHabitColor(QStringLiteral("teal")), 0.5},
    };
    return table;
}

// One xorshift step, reduced to four decimals: a state ending in 4137 gives 0.4137, and the result
// stays below 1. The state must not be zero, because shifting and XORing zero gives zero again.
double Generator::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return double(m_state % 10000) / 10000.0;
}

WeeklyReportData weekReport(QDate date, QDate today, const QTimeZone& zone)
{
    WeeklyReportData report;
    report.habits = infos(zone);
    const QDate monday = HabitDays::weekStart(date);
    for (int i = 0; i < 7; ++i)
        report.weekDates.append(monday.addDays(i));
    // The seed comes from the week's Monday, so any date within a week gives the same base: the
    // week of 4 March 2024 is week 10, giving 2024010, and the third habit adds 17 * 2 to get
    // 2024044.
    const quint64 base = quint64(qint64(monday.year()) * 1000 + monday.weekNumber());

    qint64 daysSoFar = 0;
    for (const QDate& day : std::as_const(report.weekDates))
        daysSoFar += day <= today ? 1 : 0;

    qint64 prayerDays = 0;
    for (qsizetype i = 0; i < habits().size(); ++i) {
        const MockHabit& habit = habits()[i];
        HabitDraws draws(base + 17 * quint64(i), habit.completionRate);
        QList<bool> row;
        qint64 run = 0;
        for (const QDate& day : std::as_const(report.weekDates)) {
            // The date test comes first, so no draw is spent on a day after today. Those days are
            // at the end of the week, so the earlier draws stay the same as today moves on.
            const bool done = day <= today && draws.drawDay();
            row.append(done);
            if (done) {
                ++report.stats.totalDone;
                // Adds up over all the prayers, so one day can contribute up to five.
                prayerDays += HabitIds::isPrayerHabit(habit.id) ? 1 : 0;
            }
            if (day <= today) {
                run = done ? run + 1 : 0;
                report.stats.bestStreak = std::max(report.stats.bestStreak, run);
            }
        }
        report.completionGrid.append(row);
    }
    for (int i = 0; i < 7; ++i) {
        if (report.weekDates[i] > today)
            break;
        // Reads column i of every row, so it can run only after the grid is complete.
        if (std::all_of(report.completionGrid.cbegin(), report.completionGrid.cend(),
                        [i](const QList<bool>& row) { return row[i]; }))
            report.perfectDayIndices.append(i);
    }
    if (!report.perfectDayIndices.isEmpty())
        report.bestDayIndex = report.perfectDayIndices.first();
    report.stats.bestDayCount = report.perfectDayIndices.size();
    // Every habit counts on each day so far: on a Wednesday that is 6 * 3 = 18 cells, and 13 done
    // gives 72.
    report.stats.metPercentage = truncatedPercent(report.stats.totalDone, habits().size() * daysSoFar);
    report.prayerSubHabitStats = statsFromPrayerDays(prayerDays);
    return report;
}

MonthlyReportData monthReport(QDate date, QDate today, const QTimeZone& zone)
{
    MonthlyReportData report;
    const QDate first(date.year(), date.month(), 1);
    const qint64 daysInMonth = first.daysInMonth();
    const QDate last = first.addDays(daysInMonth - 1);
    // Limited to the month: its full length once over, 0 before it begins, otherwise today's day
    // number.
    const qint64 daysPassed = today >= last ? daysInMonth : (today < first ? 0 : today.day());
    const QList<std::optional<QDate>> cells = HabitCalendar::monthCalendarDays(date);
    // Year and month form the base, 202403 for March 2024, and each later row adds another 31.
    const quint64 base = quint64(qint64(date.year()) * 100 + date.month());
    const QList<HabitReportInfo> list = infos(zone);

    qint64 prayerDays = 0;
    for (qsizetype i = 0; i < habits().size(); ++i) {
        const MockHabit& habit = habits()[i];
        MonthlyHabitCard card;
        card.info = list[i];
        card.calendarCells = cells;
        card.daysInMonth = daysInMonth;
        card.daysPassed = daysPassed;
        HabitDraws draws(base + 31 * quint64(i), habit.completionRate);
        qint64 run = 0;
        // Days after today are neither drawn nor stored, so completedDays holds counted days only
        // and its size can serve as the done count.
        for (int day = 1; day <= daysPassed; ++day) {
            if (draws.drawDay()) {
                card.completedDays.insert(day);
                card.bestStreak = std::max(card.bestStreak, ++run);
            } else {
                run = 0;
            }
        }
        const qint64 done = card.completedDays.size();
        card.completionPercentage = truncatedPercent(done, daysPassed);
        card.isPerfect = daysPassed > 0 && done == daysPassed;
        if (HabitIds::isPrayerHabit(habit.id))
            prayerDays += done;
        report.habitCards.append(card);
    }
    report.prayerSubHabitStats = statsFromPrayerDays(prayerDays);
    return report;
}

YearlyReportData yearReport(int year, QDate today, const QTimeZone& zone)
{
    YearlyReportData report;
    report.year = year;
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    const qint64 elapsed = HabitCalendar::elapsedDayCount(today, first, last);
    const quint64 base = quint64(qint64(year) * 1000);
    const QList<HabitReportInfo> list = infos(zone);

    qint64 prayerPercent = 0;
    for (qsizetype i = 0; i < habits().size(); ++i) {
        const MockHabit& habit = habits()[i];
        YearlyHabitRow row;
        row.info = list[i];
        HabitDraws draws(base + 73 * quint64(i), habit.completionRate);
        // Days are stored under reportDayKey(), and the heat map lookup below has to build its
        // keys the same way.
        QSet<QString> doneKeys;
        qint64 run = 0;
        for (qint64 n = 0; n < elapsed; ++n) {
            const QDate day = first.addDays(n);
            if (draws.drawDay()) {
                doneKeys.insert(HabitCalendar::reportDayKey(day));
                row.bestStreak = std::max(row.bestStreak, ++run);
            } else {
                run = 0;
            }
        }
        // No added day is passed, so cells are empty only outside the year.
        row.heatmapWeeks = HabitReportBuilders::yearHeatmap(year, today, std::nullopt,
                                       [&doneKeys](QDate day) { return doneKeys.contains(HabitCalendar::reportDayKey(day)); });
        row.completionPercentage = truncatedPercent(doneKeys.size(), elapsed);
        if (HabitIds::isPrayerHabit(habit.id))
            prayerPercent += row.completionPercentage;
        report.habitRows.append(row);
    }
    // This is a sum of the prayers' yearly percentages, not a count of days, and the figures are
    // scaled from it: 80, 70, 60, 90 and 50 add up to 350, which gives 116, 175, 140 and a total
    // of 1050.
    const qint64 v = prayerPercent;
    report.prayerSubHabitStats = PrayerSubHabitStats{v / 3, v / 2, 2 * v / 5, 3 * v};
    return report;
}

} // namespace HabitReportMockData
