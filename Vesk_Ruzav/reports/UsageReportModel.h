#pragma once

#include "reports/ReportBuilder.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// What the report host reads through, installed once by the composition root
// (UsageReportModel::setEnvironment) or built by a test.
struct UsageReportEnvironment {
    // Books the open usage up to now into today's record (BlockerEngine::flushUsage).
    std::function<void()> flushUsage;
    ReportServices services;
    // The user's calendar; ReportCalendar::current() when none is given.
    std::function<ReportCalendar()> calendar;
    // Drives the minute refresh and stands for "now" while no date is given.
    platform::Clock* clock = nullptr;
};

// Keeps the report of the chosen period and date current while it is shown: on showing, and at once on
// each change of period or date, it flushes the open usage, builds the report and replaces the one
// held, then repeats that every minute. The report held is kept across changes (the progress indicator
// belongs only to the time before the first one). GUI thread only.
class UsageReportModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // "day", "week" or "month"; other texts are ignored.
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY periodChanged)
    // The chosen day, or an instant inside the chosen week or month; the current instant while unset.
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    // Whether the report is on screen; the refreshes run only while it is.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The latest report (a CombinedReportConfiguration); invalid until the first build.
    Q_PROPERTY(QVariant configuration READ configuration NOTIFY configurationChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY configurationChanged)
    // The report's date line in the calendar's locale and zone ("" before the first report).
    Q_PROPERTY(QString dateRangeText READ dateRangeText NOTIFY configurationChanged)

public:
    static constexpr std::chrono::seconds refreshInterval{60};

    explicit UsageReportModel(QObject* parent = nullptr);
    explicit UsageReportModel(UsageReportEnvironment environment, QObject* parent = nullptr);
    ~UsageReportModel() override;

    static void setEnvironment(UsageReportEnvironment environment);

    // "day", "week" or "month" as a period; nothing for any other text.
    static std::optional<AnalyticsDatePeriod> periodFromText(const QString& text);

    QString period() const;
    void setPeriod(const QString& period);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QVariant configuration() const;
    bool hasReport() const { return m_report.has_value(); }
    QString dateRangeText() const;
    // The latest report, when there is one.
    const std::optional<CombinedReportConfiguration>& report() const { return m_report; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void periodChanged();
    void dateChanged();
    void shownChanged();
    void configurationChanged();

private:
    // Flush, build and store now, then every minute from now on (replacing a running cycle).
    void restart();
    void refresh();
    ReportCalendar calendar() const;

    UsageReportEnvironment m_env;
    AnalyticsDatePeriod m_period = AnalyticsDatePeriod::day;
    QDateTime m_date;
    bool m_shown = false;
    bool m_completing = false;
    std::optional<CombinedReportConfiguration> m_report;
    std::unique_ptr<platform::Timer> m_timer;
};
