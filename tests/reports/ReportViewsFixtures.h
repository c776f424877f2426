/*
 * Builds report configurations by hand, so that view tests need no recorded use. The day, week and
 * month builders choose a series and a range and pass them to one common function, which pairs the
 * series by index, finds their maxima and sums the applications into the totals. Series and
 * applications are independent: the day's hours add up to 4200 seconds, its three default
 * applications to 13200.
 */
#pragma once

#include "reports/ReportRecords.h"

#include <QTimeZone>

// Finished reports for the report views, filled directly: a day of 24 hours, a week of 7 days, a month
// of `days` days, with `apps` applications whose durations fall from the first on.
namespace ReportViewsFixtures {

inline QTimeZone zone()
{
    return QTimeZone("Europe/Berlin");
}

inline QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), zone());
}

// Application n gets firstDuration / n, so the defaults run 7200, 3600, 2400, and the pickups
// start 10, 9, 8. The names contain markup so that a view which interprets it can be told from one
// that shows plain text. A count of 0 gives an empty list.
inline QList<AppActivityData> apps(int count, double firstDuration = 7200)
{
    QList<AppActivityData> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("App <b>%1</b>").arg(i + 1), QStringLiteral("com.example.app%1").arg(i + 1),
                     firstDuration / (i + 1), 10 - i});
    return list;
}

// Sets the series and their maxima and sums the apps into the totals.
inline CombinedReportConfiguration report(ReportPeriod period, const QList<double>& seconds,
                                          const QList<qint64>& pickups, const QStringList& labels,
                                          QDateTime start, QDateTime end, QList<AppActivityData> appList)
{
    CombinedReportConfiguration c;
    c.period = period;
    // The seconds decide the number of points. Pickups and labels are read with value(), so a
    // shorter list yields 0 or an empty label instead of an access out of range.
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        ScreenTimeDataPoint point;
        point.value = seconds[i];
        point.label = labels.value(i);
        c.chartData << point;
        c.maxScreenTime = std::max(c.maxScreenTime, point.value);
        IntChartDataPoint count;
        count.value = pickups.value(i);
        count.label = labels.value(i);
        c.pickupsChartData << count;
        c.maxPickups = std::max(c.maxPickups, count.value);
    }
    c.referenceDate = start;
    c.rangeStart = start;
    // The end is exclusive: a day ends at the midnight that begins the next one.
    c.rangeEnd = end;
    for (const AppActivityData& app : appList) {
        c.totalScreenTime += app.duration;
        c.pickups += app.pickups;
    }
    c.apps = std::move(appList);
    return c;
}

inline CombinedReportConfiguration day(QList<AppActivityData> appList = apps(3))
{
    QList<double> hours(24, 0);
    QList<qint64> counts(24, 0);
    hours[9] = 2400;
    hours[14] = 1200;
    hours[21] = 600;
    counts[9] = 4;
    counts[14] = 2;
    return report(ReportPeriod::daily, hours, counts, QStringList(24, QString()), at(2026, 12, 15),
                  at(2026, 12, 16), std::move(appList));
}

// The range crosses the turn of the year, and its last day is January 2. The third day is 0 in
// both series, which gives the charts an empty slot.
inline CombinedReportConfiguration week(QList<AppActivityData> appList = apps(12))
{
    return report(ReportPeriod::weekly, {5400, 2700, 0, 9000, 16000, 1200, 600}, {12, 5, 0, 30, 41, 3, 1},
                  {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, at(2026, 12, 27), at(2027, 1, 3),
                  std::move(appList));
}

inline CombinedReportConfiguration month(int days = 31, QList<AppActivityData> appList = apps(7))
{
    QList<double> seconds;
    QList<qint64> counts;
    QStringList labels;
    for (int d = 1; d <= days; ++d) {
        seconds << (d % 7) * 1800.0;
        counts << d % 9;
        labels << QString::number(d);
    }
    // 28 days select February 2026 and every other count December, so the range matches the series
    // for 28 and 31 days only.
    const QDateTime start = at(2026, days == 28 ? 2 : 12, 1);
    return report(ReportPeriod::monthly, seconds, counts, labels, start, start.addMonths(1), std::move(appList));
}

} // namespace ReportViewsFixtures
