#pragma once

#include "ReportsTestHelpers.h"

#include "reports/AnalyticsEnvironment.h"
#include "reports/CombinedReportModel.h"
#include "reports/ReportRecords.h"
#include "reports/UsageReportModel.h"
#include "reports/UsageReportServices.h"
#include "blocking/UsageTracker.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "platform/Clock.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimeZone>

#include <memory>

// The reports' test worlds: the analytics tab's platform and environments, the report host's day store
// on a manual clock, and finished reports for the report views. Every report is read in Berlin.

// A platform at 16 December 2026, 10:00 in Berlin (or another time that day), whose accessibility trust
// the test flips, the shared permission manager over it, and the analytics environment installed while
// the world lives.
struct AnalyticsWorld {
    explicit AnalyticsWorld(bool trusted = false, QTime time = QTime(10, 0))
    {
        clock().setTimeZone(berlin);
        clock().setNow(QDateTime(QDate(2026, 12, 16), time, berlin).toUTC());
        t->simulatedAccessibility().setTrusted(trusted);
        permissions = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), t->standardDefaults(),
                                                                       t->defaultCenter(), clock());
        AnalyticsEnvironment::install(environment());
    }
    ~AnalyticsWorld() { AnalyticsEnvironment::install({}); }

    AnalyticsEnvironment environment()
    {
        AnalyticsEnvironment env;
        env.clock = &clock();
        env.calendar = [] { return ReportCalendar::with(berlin, QLocale(QLocale::English, QLocale::UnitedStates)); };
        env.permissions = permissions.get();
        env.isProcessTrusted = [this] { return t->simulatedAccessibility().isProcessTrusted(); };
        env.showAccessibilityGuide = [this] { ++guidesShown; };
        return env;
    }
    platform::ManualClock& clock() { return t.clock(); }
    void setTrusted(bool trusted) { t->simulatedAccessibility().setTrusted(trusted); }
    // Runs the tasks queued on the GUI thread, as the event loop would.
    static void drain() { QCoreApplication::sendPostedEvents(); }

    TestPlatform t;
    std::unique_ptr<AccessibilityPermissionManager> permissions;
    int guidesShown = 0;
};

// The analytics tab as the shell builds it, over a trusted platform on 16 December 2026 and a week of
// recorded use of three applications (and of one site, which no report shows).
struct ReportsWorld : AnalyticsWorld {
    ReportsWorld()
        : AnalyticsWorld(true, QTime(18, 0))
    {
        const auto calendar = environment().calendar;
        for (int back = 0; back < 7; ++back) {
            const QDateTime day = t.clock().now().addDays(-back);
            const QString key = UsageTracker::dayKey(day, berlin);
            UsageTracker record(key);
            const struct {
                const char* app;
                int hour;
                double seconds;
                int pickups;
            } uses[] = {{"com.example.Editor", 9, 2400.0 + 300 * back, 4},
                        {"com.example.Game", 20, 1500.0 - 100 * back, 7},
                        {"com.example.Chat", 13, 600, 12}};
            for (const auto& use : uses) {
                record.seconds[use.app] = use.seconds;
                record.hourly[use.app] = QList<double>(24, 0.0);
                record.hourly[use.app][use.hour] = use.seconds;
                record.pickupHours[use.app] = QList<int>(24, 0);
                record.pickupHours[use.app][use.hour] = use.pickups;
            }
            record.seconds["web:video.example"] = 5000;
            record.hourly["web:video.example"] = QList<double>(24, 200.0);
            days.insert(key, record);
        }

        UsageReportEnvironment reports;
        reports.flushUsage = [] {};
        reports.services.loadUsage = [this](const QString& key) { return days.value(key, UsageTracker(key)); };
        reports.calendar = calendar;
        reports.clock = &t.clock();
        UsageReportModel::setEnvironment(std::move(reports));
        CombinedReportModel::setEnvironment({[](const QString&) { return std::nullopt; }, calendar});
    }
    ~ReportsWorld()
    {
        UsageReportModel::setEnvironment({});
        CombinedReportModel::setEnvironment({});
    }

    QHash<QString, UsageTracker> days;
};

// A manual clock at 15 December 2026, 09:00 in Berlin, and the usage flushes a report asked for.
struct UsageWorld {
    platform::ManualClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0), berlin), berlin};
    int flushes = 0;
};

// A host over an in-memory day store on a manual clock. Each flush books one more minute of
// "com.app" into today's record, as the engine books the application in front up to now.
struct HostWorld : UsageWorld {
    QHash<QString, UsageTracker> days;
    int loads = 0;

    UsageReportEnvironment environment()
    {
        UsageReportEnvironment env;
        env.flushUsage = [this] {
            ++flushes;
            const QString key = UsageTracker::dayKey(clock.now(), berlin);
            auto it = days.find(key);
            if (it == days.end())
                it = days.insert(key, UsageTracker(key));
            it->seconds["com.app"] += 60;
        };
        env.services.loadUsage = [this](const QString& key) {
            ++loads;
            return days.value(key, UsageTracker(key));
        };
        env.calendar = [] { return ReportCalendar::with(berlin, QLocale(QLocale::English, QLocale::UnitedStates)); };
        env.clock = &clock;
        return env;
    }
};

// A report host's environment installed while the world lives: every day holds half an hour of one
// application whose name is markup.
struct ViewWorld : UsageWorld {
    ViewWorld()
    {
        UsageReportEnvironment env;
        env.flushUsage = [this] { ++flushes; };
        env.services.loadUsage = [](const QString& key) {
            UsageTracker day(key);
            day.seconds.insert(QStringLiteral("com.example.<b>app</b>"), 1800);
            return day;
        };
        env.calendar = [] { return ReportCalendar::current(); };
        env.clock = &clock;
        UsageReportModel::setEnvironment(std::move(env));
    }
    ~ViewWorld() { UsageReportModel::setEnvironment({}); }
};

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
    const QDateTime start = at(2026, days == 28 ? 2 : 12, 1);
    return report(ReportPeriod::monthly, seconds, counts, labels, start, start.addMonths(1), std::move(appList));
}

} // namespace ReportViewsFixtures
