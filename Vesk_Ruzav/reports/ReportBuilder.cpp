/*
 * Builds a report from one usage record per calendar day of the span. The records are loaded once
 * and read twice: across all days for the application rows, then again for the bars, by hour for a
 * day report and by day otherwise. The overall totals are summed from the finished rows, so the
 * two agree. Each loop over a record's keys must filter with isAppKey(), or website time would be
 * counted beside application time. The maxima come last, as they need the complete series.
 */
#include "reports/ReportBuilder.h"

#include <algorithm>
#include <array>

namespace {

const QString webPrefix = QStringLiteral("web:");

// Anything without the prefix counts as an application. The comparison is case-sensitive.
bool isAppKey(const QString& key)
{
    return !key.startsWith(webPrefix);
}

// Adds a stored hour list into the 24 bars. A list of another length than 24 adds the hours it has
// (from midnight on) and nothing beyond the day, so it cannot shift or spill into other hours.
template <typename Bars, typename Hours>
void addHours(Bars& bars, const Hours& hours)
{
    const qsizetype count = std::min<qsizetype>(hours.size(), qsizetype(bars.size()));
    for (qsizetype hour = 0; hour < count; ++hour)
        bars[size_t(hour)] += hours[hour];
}

// Sums in 64 bits, so many int counts cannot overflow the result.
qint64 pickupSum(const QList<int>& hours)
{
    qint64 sum = 0;
    for (int count : hours)
        sum += count;
    return sum;
}

// The zero defaults matter: the first access to a key in the hash creates its entry, and the sums
// are added onto it.
struct Totals {
    double seconds = 0;
    qint64 pickups = 0;
};

} // namespace

std::pair<QDate, QDate> ReportBuilder::spanDays(AnalyticsDatePeriod period, const QDate& day,
                                                Qt::DayOfWeek firstDayOfWeek)
{
    switch (period) {
    case AnalyticsDatePeriod::day:
        return {day, day.addDays(1)};
    case AnalyticsDatePeriod::week: {
        // Adding 7 before the remainder keeps it from going negative. A Wednesday (3) in a week
        // starting on Sunday (7) gives (3 - 7 + 7) % 7 = 3 days back; with Monday (1) first it
        // gives 9 % 7 = 2.
        const QDate first = day.addDays(-((day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7));
        return {first, first.addDays(7)};
    }
    case AnalyticsDatePeriod::month: {
        // Counting from the first of the month means addMonths() never has to shorten a date, and
        // December runs on into January of the next year.
        const QDate first(day.year(), day.month(), 1);
        return {first, first.addMonths(1)};
    }
    }
    // Reached only by a value outside the enumeration, which is treated as a day.
    return {day, day.addDays(1)};
}

bool ReportBuilder::comesBefore(const AppActivityData& a, const AppActivityData& b)
{
    if (a.duration != b.duration)
        return a.duration > b.duration;
    // Names that differ only in case compare as equal here and fall through to the identifier.
    if (const int byName = a.appName.compare(b.appName, Qt::CaseInsensitive))
        return byName < 0;
    return a.bundleIdentifier < b.bundleIdentifier;
}

CombinedReportConfiguration ReportBuilder::build(AnalyticsDatePeriod period, const QDateTime& date,
                                                 const ReportCalendar& calendar, const ReportServices& services)
{
    CombinedReportConfiguration report;
    report.period = reportPeriod(period);
    // The period is set before this return, so an empty report still has the right kind of axes
    // and captions.
    if (!date.isValid())
        return report;

    const QTimeZone& zone = calendar.zone;
    // The instant is moved into the calendar's zone before its date is taken: 02:00 UTC on the
    // 10th is still the 9th in a zone five hours behind.
    const auto [firstDay, endDay] = spanDays(period, date.toTimeZone(zone).date(), calendar.firstDayOfWeek);
    // startOfDay finds the day's first instant even where a daylight-saving change skips midnight.
    report.rangeStart = firstDay.startOfDay(zone);
    report.rangeEnd = endDay.startOfDay(zone);
    report.referenceDate = report.rangeStart;

    // Each day begins with an empty record under its own key, which stays in place when no loader
    // is installed or a loader returns too few records.
    struct Day {
        QDateTime start;
        UsageTracker usage;
    };
    QList<Day> days;
    QStringList keys;
    // Steps by calendar date and not by 24 hours, so a day of 23 or 25 hours still counts as
    // exactly one.
    for (QDate day = firstDay; day < endDay; day = day.addDays(1)) {
        const QDateTime start = day.startOfDay(zone);
        keys << UsageTracker::dayKey(start, zone);
        days.append({start, UsageTracker(keys.last())});
    }
    if (services.loadUsageDays) {
        const auto tables =
            period == AnalyticsDatePeriod::day ? UsageTracker::Tables::withoutSites : UsageTracker::Tables::forTotals;
        const QList<UsageTracker> records = services.loadUsageDays(keys, tables);
        // Records are matched to days by position alone, so the loader must keep the order of the
        // keys. Surplus records are ignored.
        for (qsizetype i = 0; i < days.size() && i < records.size(); ++i)
            days[i].usage = records[i];
    } else if (services.loadUsage) {
        for (qsizetype i = 0; i < days.size(); ++i)
            days[i].usage = services.loadUsage(keys[i]);
    }

    // Keys from both tables meet here: an application with pickups but no stored seconds still
    // gets a row, with a duration of 0.
    QHash<QString, Totals> totals;
    for (const Day& day : days) {
        for (auto it = day.usage.seconds.cbegin(); it != day.usage.seconds.cend(); ++it) {
            if (isAppKey(it.key()))
                totals[it.key()].seconds += it.value();
        }
        for (auto it = day.usage.pickupHours.cbegin(); it != day.usage.pickupHours.cend(); ++it) {
            if (isAppKey(it.key()))
                totals[it.key()].pickups += pickupSum(it.value());
        }
    }

    report.apps.reserve(totals.size());
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        QString name = it.key();
        if (services.appInfo) {
            if (const auto info = services.appInfo(it.key()); info && !info->name.isEmpty())
                name = info->name;
        }
        report.apps.append({name, it.key(), it->seconds, it->pickups});
    }
    // QHash iterates in no fixed order. The identifiers are hash keys and so unique, which makes
    // the comparison decisive for any two rows.
    std::sort(report.apps.begin(), report.apps.end(), comesBefore);
    for (const AppActivityData& app : report.apps) {
        report.totalScreenTime += app.duration;
        report.pickups += app.pickups;
    }

    if (period == AnalyticsDatePeriod::day) {
        const UsageTracker& usage = days.constFirst().usage;
        // The empty braces zero the arrays, which addHours() needs because it only adds.
        std::array<double, UsageTracker::hoursPerDay> seconds{};
        std::array<qint64, UsageTracker::hoursPerDay> pickups{};
        // The hourly bars sum application keys only: a browser's hours are already in its own key.
        for (auto it = usage.hourly.cbegin(); it != usage.hourly.cend(); ++it) {
            if (isAppKey(it.key()))
                addHours(seconds, it.value());
        }
        for (auto it = usage.pickupHours.cbegin(); it != usage.pickupHours.cend(); ++it) {
            if (isAppKey(it.key()))
                addHours(pickups, it.value());
        }
        // A point is made for every hour, used or not, so the bars keep their place on the axis.
        // Label and date stay empty.
        for (int hour = 0; hour < UsageTracker::hoursPerDay; ++hour) {
            ScreenTimeDataPoint point;
            point.value = seconds[size_t(hour)];
            report.chartData.append(point);
            IntChartDataPoint pickupPoint;
            pickupPoint.value = pickups[size_t(hour)];
            report.pickupsChartData.append(pickupPoint);
        }
    } else {
        // A week is labelled with short weekday names, a month with day numbers without a leading
        // zero.
        const QString pattern = period == AnalyticsDatePeriod::week ? QStringLiteral("ddd") : QStringLiteral("d");
        for (const Day& day : days) {
            ScreenTimeDataPoint point;
            point.label = calendar.locale.toString(day.start, pattern);
            point.date = day.start;
            // The bar is summed from the day's seconds, not from its hours: the records of a week
            // or month are requested for totals only.
            for (auto it = day.usage.seconds.cbegin(); it != day.usage.seconds.cend(); ++it) {
                if (isAppKey(it.key()))
                    point.value += it.value();
            }
            IntChartDataPoint pickupPoint;
            pickupPoint.label = point.label;
            pickupPoint.date = day.start;
            for (auto it = day.usage.pickupHours.cbegin(); it != day.usage.pickupHours.cend(); ++it) {
                if (isAppKey(it.key()))
                    pickupPoint.value += pickupSum(it.value());
            }
            report.chartData.append(point);
            report.pickupsChartData.append(pickupPoint);
        }
    }

    // One generic comparison serves both point types. The checks for an empty list are needed
    // because max_element would then return the end iterator, which must not be dereferenced.
    const auto byValue = [](const auto& a, const auto& b) { return a.value < b.value; };
    if (!report.chartData.isEmpty())
        report.maxScreenTime = std::max_element(report.chartData.cbegin(), report.chartData.cend(), byValue)->value;
    if (!report.pickupsChartData.isEmpty())
        report.maxPickups =
            std::max_element(report.pickupsChartData.cbegin(), report.pickupsChartData.cend(), byValue)->value;
    return report;
}
