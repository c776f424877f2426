#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Habit code works on calendar days of the computer's time zone (the clock's). A stored day is its
// calendar date; a day start is the first instant of that date in the zone (which is not always
// midnight: some zones skip it when summer time starts).
namespace HabitDays {

// The calendar day that holds `instant` in `zone`.
QDate dayOf(const QDateTime& instant, const QTimeZone& zone);
// The first instant of `day` in `zone`.
QDateTime dayStart(QDate day, const QTimeZone& zone);
// The start of the day that holds `instant`.
QDateTime dayStartOf(const QDateTime& instant, const QTimeZone& zone);
// Whether the two instants fall on the same calendar day in `zone`.
bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone);
// The day written "yyyy-MM-dd" (Gregorian digits, whatever the language): the key of per-day maps and
// of event properties.
QString dayText(QDate day);
// Monday-first weeks: the Monday on or before `day`.
QDate weekStart(QDate day);

} // namespace HabitDays
