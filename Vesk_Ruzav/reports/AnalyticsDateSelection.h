#pragma once

#include "reports/ReportRecords.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace platform {
class Clock;
}

// The period's text ("Month", "Week", "Day"): its identifier and the key of its segment label.
QString analyticsPeriodText(AnalyticsDatePeriod period);
// The period of exactly one of those texts (same capitals); none for anything else.
std::optional<AnalyticsDatePeriod> analyticsPeriodFromText(const QString& text);
// month, week, day.
QList<AnalyticsDatePeriod> allAnalyticsPeriods();

// The remembered date of each period of the analytics screen, so that switching between day, week and
// month brings back the date last chosen for that kind. The month date is always the first instant of
// a month in the calendar taken at creation; the week and day dates are instants inside their span,
// stored as given. Nothing is bounded here (the navigators never step into the future) and nothing is
// persisted: a new selection starts on the current month and the instant of its creation. GUI thread
// only.
class AnalyticsDateSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QDateTime selectedMonthDate READ selectedMonthDate WRITE setSelectedMonthDate NOTIFY selectedMonthDateChanged)
    Q_PROPERTY(QDateTime selectedWeekDate READ selectedWeekDate WRITE setSelectedWeekDate NOTIFY selectedWeekDateChanged)
    Q_PROPERTY(QDateTime selectedDayDate READ selectedDayDate WRITE setSelectedDayDate NOTIFY selectedDayDateChanged)

public:
    // On the installed analytics environment's clock and calendar.
    explicit AnalyticsDateSelection(QObject* parent = nullptr);
    AnalyticsDateSelection(const platform::Clock& clock, ReportCalendar calendar, QObject* parent = nullptr);

    QDateTime selectedMonthDate() const { return m_month; }
    QDateTime selectedWeekDate() const { return m_week; }
    QDateTime selectedDayDate() const { return m_day; }
    // Each store announces a change, also of an equal value. The month passes through startOfMonth.
    void setSelectedMonthDate(const QDateTime& date);
    void setSelectedWeekDate(const QDateTime& date);
    void setSelectedDayDate(const QDateTime& date);

    const ReportCalendar& calendar() const { return m_calendar; }

    // The remembered date of `period`.
    QDateTime date(AnalyticsDatePeriod period) const;
    Q_INVOKABLE QDateTime dateFor(const QString& period) const;
    // Stores `date` for `period` only (the month normalised), without any bound.
    void update(const QDateTime& date, AnalyticsDatePeriod period);
    Q_INVOKABLE void update(const QDateTime& date, const QString& period);
    // The first instant of the month of `date` in the selection's calendar; `date` when none exists.
    QDateTime startOfMonth(const QDateTime& date) const;

signals:
    void selectedMonthDateChanged();
    void selectedWeekDateChanged();
    void selectedDayDateChanged();

private:
    ReportCalendar m_calendar;
    QDateTime m_month;
    QDateTime m_week;
    QDateTime m_day;
};
