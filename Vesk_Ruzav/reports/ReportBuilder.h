#pragma once

#include "blocking/InstalledApps.h"
#include "blocking/UsageTracker.h"
#include "reports/ReportRecords.h"

#include <functional>
#include <optional>

// Where a report's usage and names come from: the blocking engine's day records (in the application
// BlockerEngine::loadUsage; a day without a readable record reads as an empty one) and the
// applications' names (in the application InstalledApps::appName; without a name, the identifier).
struct ReportServices {
    std::function<UsageTracker(const QString& dayKey)> loadUsage;
    std::function<std::optional<InstalledApps::Info>(const QString& bundleID)> appInfo;
    // The records of several days at once, in the order of the keys, reading only `tables` (the engine
    // reads a month's files side by side). A day report asks for `withoutSites` (no report reads the
    // websites' hours), a week or a month for `forTotals` (they sum each day and draw no hours). When
    // absent, loadUsage is called day by day.
    std::function<QList<UsageTracker>(const QStringList& dayKeys, UsageTracker::Tables tables)> loadUsageDays;
};

// Builds one report of a day, a week or a month from the stored day records. Reads, never writes, and
// keeps no state: every call starts from the records.
//
// Spans are whole calendar days in the calendar's zone, so a day that crosses a daylight-saving change
// still ends at the next local midnight; a week starts on the calendar's first weekday. Only
// application keys count: time and pickups under "web:" keys enter no total, bar or row.
class ReportBuilder {
public:
    // The report of the day, week or month that contains `date`. An invalid date gives an empty report
    // of that period, with no span and no bars.
    static CombinedReportConfiguration build(AnalyticsDatePeriod period, const QDateTime& date,
                                             const ReportCalendar& calendar, const ReportServices& services);

    // The first and the last (excluded) local day of the span that contains `day`.
    static std::pair<QDate, QDate> spanDays(AnalyticsDatePeriod period, const QDate& day, Qt::DayOfWeek firstDayOfWeek);

    // Most-used order: the longer duration first; equal durations by name (ignoring case), then by
    // bundle identifier, so that rows never swap between two builds.
    static bool comesBefore(const AppActivityData& a, const AppActivityData& b);
};
