/*
 * Converts between instants and calendar days by first moving the instant into the given zone, so
 * two zones can put one instant on different days.
 */
#include "habits/HabitDays.h"

namespace HabitDays {

QDate dayOf(const QDateTime& instant, const QTimeZone& zone)
{
    return instant.toTimeZone(zone).date();
}

QDateTime dayStart(QDate day, const QTimeZone& zone)
{
    return day.startOfDay(zone);
}

QDateTime dayStartOf(const QDateTime& instant, const QTimeZone& zone)
{
    return dayStart(dayOf(instant, zone), zone);
}

bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone)
{
    return dayOf(a, zone) == dayOf(b, zone);
}

QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Sunday 9 March 2025 is day 7, so 6 days are taken off: Monday 3 March.
QDate weekStart(QDate day)
{
    // Qt numbers Monday 1 to Sunday 7.
    return day.addDays(-(day.dayOfWeek() - 1));
}

} // namespace HabitDays
