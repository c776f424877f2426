/*
 * Keeps one date per analytics period and maps periods to their texts and back. Both constructors
 * take a calendar and fill the three dates directly, without signals. Later changes, by enumerator
 * or by text, go through the setters, where the month is cut to its first instant before its
 * signal goes out.
 */
#include "reports/AnalyticsDateSelection.h"

#include "platform/Clock.h"
#include "reports/AnalyticsCalendar.h"
#include "reports/AnalyticsEnvironment.h"

QString analyticsPeriodText(AnalyticsDatePeriod period)
{
    switch (period) {
    case AnalyticsDatePeriod::month:
        return QStringLiteral("Month");
    case AnalyticsDatePeriod::week:
        return QStringLiteral("Week");
    case AnalyticsDatePeriod::day:
        return QStringLiteral("Day");
    }
    // Reached only by a value outside the enumerators, which reads as a day; date() does the same.
    return QStringLiteral("Day");
}

std::optional<AnalyticsDatePeriod> analyticsPeriodFromText(const QString& text)
{
    // Searches by the texts analyticsPeriodText() gives, so the two directions cannot drift apart;
    // a period missing from allAnalyticsPeriods() would not be found here.
    for (const AnalyticsDatePeriod period : allAnalyticsPeriods()) {
        if (analyticsPeriodText(period) == text)
            return period;
    }
    return std::nullopt;
}

QList<AnalyticsDatePeriod> allAnalyticsPeriods()
{
    return {AnalyticsDatePeriod::month, AnalyticsDatePeriod::week, AnalyticsDatePeriod::day};
}

namespace {

QDateTime nowOf(const AnalyticsEnvironment& environment)
{
    // Used when the environment has no clock; static, so one instance serves every call.
    static const platform::SystemClock system;
    return (environment.clock ? static_cast<const platform::Clock&>(*environment.clock) : system).now();
}

} // namespace

AnalyticsDateSelection::AnalyticsDateSelection(QObject* parent)
    : QObject(parent)
    , m_calendar(AnalyticsEnvironment::calendarOf(AnalyticsEnvironment::current()))
{
    const QDateTime now = nowOf(AnalyticsEnvironment::current());
    // startOfMonth() reads m_calendar, which the initialiser list has already set. One reading of
    // the clock serves all three dates.
    m_month = startOfMonth(now);
    m_week = now;
    m_day = now;
}

AnalyticsDateSelection::AnalyticsDateSelection(const platform::Clock& clock, ReportCalendar calendar, QObject* parent)
    : QObject(parent)
    , m_calendar(std::move(calendar))
{
    const QDateTime now = clock.now();
    m_month = startOfMonth(now);
    m_week = now;
    m_day = now;
}

void AnalyticsDateSelection::setSelectedMonthDate(const QDateTime& date)
{
    m_month = startOfMonth(date);
    emit selectedMonthDateChanged();
}

void AnalyticsDateSelection::setSelectedWeekDate(const QDateTime& date)
{
    m_week = date;
    emit selectedWeekDateChanged();
}

void AnalyticsDateSelection::setSelectedDayDate(const QDateTime& date)
{
    m_day = date;
    emit selectedDayDateChanged();
}

QDateTime AnalyticsDateSelection::date(AnalyticsDatePeriod period) const
{
    switch (period) {
    case AnalyticsDatePeriod::month:
        return m_month;
    case AnalyticsDatePeriod::week:
        return m_week;
    case AnalyticsDatePeriod::day:
        return m_day;
    }
    return m_day;
}

QDateTime AnalyticsDateSelection::dateFor(const QString& period) const
{
    const auto known = analyticsPeriodFromText(period);
    // Unknown text gives an invalid date, unlike the day fallback in date().
    return known ? date(*known) : QDateTime();
}

void AnalyticsDateSelection::update(const QDateTime& date, AnalyticsDatePeriod period)
{
    switch (period) {
    case AnalyticsDatePeriod::month:
        setSelectedMonthDate(date);
        break;
    case AnalyticsDatePeriod::week:
        setSelectedWeekDate(date);
        break;
    case AnalyticsDatePeriod::day:
        setSelectedDayDate(date);
        break;
    }
}

void AnalyticsDateSelection::update(const QDateTime& date, const QString& period)
{
    // Unknown text stores nothing and emits nothing.
    if (const auto known = analyticsPeriodFromText(period))
        update(date, *known);
}

QDateTime AnalyticsDateSelection::startOfMonth(const QDateTime& date) const
{
    return AnalyticsCalendar::startOfMonth(date, m_calendar);
}
