#pragma once

#include "reports/ReportRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Calendar arithmetic of the analytics date choice, in a ReportCalendar: day, week and month boundaries
// in its time zone, weeks starting on its first weekday. A result the calendar cannot form is an
// invalid QDateTime (or none).
namespace AnalyticsCalendar {

// The instant in the calendar's zone.
QDateTime local(const QDateTime& instant, const ReportCalendar& calendar);
QDateTime startOfDay(const QDateTime& instant, const ReportCalendar& calendar);
// The first instant of the month that holds `instant`; `instant` unchanged when none can be formed.
QDateTime startOfMonth(const QDateTime& instant, const ReportCalendar& calendar);

struct Interval {
    QDateTime start; // inclusive
    QDateTime end;   // exclusive
    bool operator==(const Interval&) const = default;
};
// The week that holds `instant`, from the start of its first weekday to the start of the next week's.
std::optional<Interval> weekInterval(const QDateTime& instant, const ReportCalendar& calendar);

// Calendar steps that keep the local time of day; months clamp the day to the month's end.
QDateTime addDays(const QDateTime& instant, int days, const ReportCalendar& calendar);
QDateTime addMonths(const QDateTime& instant, int months, const ReportCalendar& calendar);

bool sameDay(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar);
bool sameMonth(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar);
// Whether both instants lie in the same week interval (a week across New Year is one week).
bool sameWeek(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar);

} // namespace AnalyticsCalendar
