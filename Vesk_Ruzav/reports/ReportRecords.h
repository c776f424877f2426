#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// One finished screen-time report and its chart points: built whole by the report builder, read by the
// report views, never changed once built and never stored. Plain values, copied freely.

// The span of a report.
enum class ReportPeriod { daily, weekly, monthly };

// The analytics screen's choice of span; `day` gives `daily`, `week` `weekly`, `month` `monthly`.
enum class AnalyticsDatePeriod { month, week, day };

ReportPeriod reportPeriod(AnalyticsDatePeriod period);

// The calendar a report is built and labelled in: its time zone (day boundaries), the first day of its
// week and the locale of its captions. `current()` is the user's: the system time zone and the
// application's display locale.
struct ReportCalendar {
    QTimeZone zone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;
    QLocale locale;

    static ReportCalendar current();
    // The given zone, with the locale's first weekday.
    static ReportCalendar with(const QTimeZone& zone, const QLocale& locale);
};

// One bar of the screen-time series.
struct ScreenTimeDataPoint {
    QUuid id = QUuid::createUuid(); // fresh for every point
    QString label;                  // empty for hourly bars
    double value = 0;               // seconds
    std::optional<QDateTime> date;  // the day's start; none for hourly bars
};

// One bar of the pickups series.
struct IntChartDataPoint {
    QUuid id = QUuid::createUuid();
    QString label;
    qint64 value = 0;
    std::optional<QDateTime> date;
};

// One application's use within the report's span. Two records with the same bundle identifier are the
// same item.
struct AppActivityData {
    QString appName;          // the bundle identifier when no such application is installed
    QString bundleIdentifier; // the usage key
    double duration = 0;      // seconds over the span
    qint64 pickups = 0;
};

// One complete report.
struct CombinedReportConfiguration {
    double totalScreenTime = 0;                 // the sum of `duration` over `apps`
    qint64 pickups = 0;                         // the sum of `pickups` over `apps`
    QList<ScreenTimeDataPoint> chartData;       // daily: 24 hours; otherwise one point per day
    double maxScreenTime = 0;
    QList<IntChartDataPoint> pickupsChartData;  // the same shape as chartData
    qint64 maxPickups = 0;
    ReportPeriod period = ReportPeriod::daily;
    QDateTime referenceDate;                    // the start of dateRange
    QDateTime rangeStart;                       // dateRange, half open: [rangeStart, rangeEnd)
    QDateTime rangeEnd;
    QList<AppActivityData> apps;                // largest duration first

    // The summary's date line in `locale` and `zone`: "EEEE, MMMM d" of the day for a day report, else
    // "MMM d - MMM d, yyyy" of the first and the last day.
    QString dateRangeText(const QLocale& locale, const QTimeZone& zone) const;
};

Q_DECLARE_METATYPE(CombinedReportConfiguration)

// The caption over a week's screen-time bar: "%.1fh" from one hour on, else whole minutes and "m".
QString shortDurationLabel(double seconds);
