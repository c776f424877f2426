/*
 * Holds one report and rebuilds it whenever the period, date or visibility changes. The setters
 * store the value, announce it and go through restart, which builds at once and then starts the
 * repeating timer; both paths end in refresh. Nothing is built while the model is hidden or while
 * QML is still assigning its properties. The environment comes from a shared slot that must be
 * filled before a model is created.
 */
#include "reports/UsageReportModel.h"

#include "platform/Clock.h"

namespace {

UsageReportEnvironment& sharedUsageReportModelEnvironment()
{
    static UsageReportEnvironment environment;
    return environment;
}

} // namespace

// Takes a copy of the shared environment, so a later setEnvironment reaches only models created
// after it.
UsageReportModel::UsageReportModel(QObject* parent)
    : UsageReportModel(sharedUsageReportModelEnvironment(), parent)
{
}

UsageReportModel::UsageReportModel(UsageReportEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

UsageReportModel::~UsageReportModel() = default;

void UsageReportModel::setEnvironment(UsageReportEnvironment environment)
{
    sharedUsageReportModelEnvironment() = std::move(environment);
}

std::optional<AnalyticsDatePeriod> UsageReportModel::periodFromText(const QString& text)
{
    if (text == QLatin1String("day"))
        return AnalyticsDatePeriod::day;
    if (text == QLatin1String("week"))
        return AnalyticsDatePeriod::week;
    if (text == QLatin1String("month"))
        return AnalyticsDatePeriod::month;
    return std::nullopt;
}

QString UsageReportModel::period() const
{
    switch (m_period) {
    case AnalyticsDatePeriod::day:
        return QStringLiteral("day");
    case AnalyticsDatePeriod::week:
        return QStringLiteral("week");
    case AnalyticsDatePeriod::month:
        return QStringLiteral("month");
    }
    return QStringLiteral("day");
}

// periodChanged goes out before the rebuild, so its handlers still see the previous report;
// configurationChanged follows if the model is shown.
void UsageReportModel::setPeriod(const QString& text)
{
    const auto period = periodFromText(text);
    if (!period || *period == m_period)
        return;
    m_period = *period;
    emit periodChanged();
    restart();
}

void UsageReportModel::setDate(const QDateTime& date)
{
    // The same instant again (in whatever zone it comes) is no change.
    if (date == m_date && date.isValid() == m_date.isValid())
        return;
    m_date = date;
    emit dateChanged();
    restart();
}

void UsageReportModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    // Hiding drops the timer but keeps the last report, which stays readable until the next
    // showing replaces it.
    if (m_shown)
        restart();
    else
        m_timer.reset();
}

QVariant UsageReportModel::configuration() const
{
    return m_report ? QVariant::fromValue(*m_report) : QVariant();
}

QString UsageReportModel::dateRangeText() const
{
    if (!m_report)
        return {};
    const ReportCalendar current = calendar();
    return m_report->dateRangeText(current.locale, current.zone);
}

void UsageReportModel::classBegin()
{
    // Holds back builds while QML assigns the initial properties, so componentComplete makes one
    // build from the full set instead of one per property.
    m_completing = true;
}

void UsageReportModel::componentComplete()
{
    m_completing = false;
    restart();
}

void UsageReportModel::restart()
{
    if (m_completing || !m_shown)
        return;
    // The old cycle ends first, so two timers never run together and the next interval counts from
    // this change. Without a clock the report is built once and not repeated.
    m_timer.reset();
    refresh();
    if (m_env.clock)
        m_timer = m_env.clock->continuousRepeating(refreshInterval, [this] { refresh(); });
}

void UsageReportModel::refresh()
{
    // The flush must precede the build, or usage still open would be absent from the report.
    if (m_env.flushUsage)
        m_env.flushUsage();
    QDateTime date = m_date;
    // An unset date is resolved on each refresh and not stored, so a day report shown at 23:59:30
    // moves to the new day at the 00:00:30 refresh.
    if (!date.isValid() && m_env.clock)
        date = m_env.clock->now();
    m_report = ReportBuilder::build(m_period, date, calendar(), m_env.services);
    emit configurationChanged();
}

ReportCalendar UsageReportModel::calendar() const
{
    return m_env.calendar ? m_env.calendar() : ReportCalendar::current();
}
