#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// Calendar arithmetic in the user's time zone, as the blocking rules need it.
namespace calendar {

// The instant at which the wall clock of `zone` shows `time` on `date`. A wall time that occurs twice
// (clocks set back) gives the first occurrence; one that does not exist (clocks set forward) gives the
// first instant after the changeover.
QDateTime wallTime(QDate date, QTime time, const QTimeZone& zone);

// The start of the calendar day of `zone` that contains `instant`, and of the day after it.
QDateTime startOfDay(const QDateTime& instant, const QTimeZone& zone);
QDateTime startOfNextDay(const QDateTime& instant, const QTimeZone& zone);

// The end of the wall-clock hour of `zone` that contains `instant`.
QDateTime endOfHour(const QDateTime& instant, const QTimeZone& zone);

// Hour × 60 + minute of `instant` in `zone`.
int minuteOfDay(const QDateTime& instant, const QTimeZone& zone);

} // namespace calendar
