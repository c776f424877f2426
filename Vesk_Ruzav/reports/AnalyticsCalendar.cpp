/*
 * Converts instants to the calendar's zone through local() before reading or stepping their date,
 * so the zone alone decides which day, week or month an instant belongs to. Spans begin at
 * QDate::startOfDay(zone), the day's first existing instant even where a clock change skips
 * midnight. The same-span tests build on these conversions and are false when either instant is
 * invalid.
 */
#include "reports/AnalyticsCalendar.h"

namespace AnalyticsCalendar {

QDateTime local(const QDateTime& instant, const ReportCalendar& calendar)
{
    return instant.toTimeZone(calendar.zone);
}

QDateTime startOfDay(const QDateTime& instant, const ReportCalendar& calendar)
{
    if (!instant.isValid())
        return {};
    return local(instant, calendar).date().startOfDay(calendar.zone);
}

QDateTime startOfMonth(const QDateTime& instant, const ReportCalendar& calendar)
{
    if (!instant.isValid())
        return instant;
    const QDate day = local(instant, calendar).date();
    const QDateTime start = QDate(day.year(), day.month(), 1).startOfDay(calendar.zone);
    return start.isValid() ? start : instant;
}

std::optional<Interval> weekInterval(const QDateTime& instant, const ReportCalendar& calendar)
{
    if (!instant.isValid())
        return std::nullopt;
    const QDate day = local(instant, calendar).date();
    // Days since the week began; the + 7 keeps the remainder from going negative. With weeks from
    // Sunday (7), a Wednesday (3) gives (3 - 7 + 7) % 7 = 3 days back.
    const int back = (day.dayOfWeek() - int(calendar.firstDayOfWeek) + 7) % 7;
    const QDate first = day.addDays(-back);
    Interval week{first.startOfDay(calendar.zone), first.addDays(7).startOfDay(calendar.zone)};
    if (!week.start.isValid() || !week.end.isValid())
        return std::nullopt;
    return week;
}

QDateTime addDays(const QDateTime& instant, int days, const ReportCalendar& calendar)
{
    if (!instant.isValid())
        return {};
    // The step runs on local dates, so a day of 23 or 25 hours still counts as one.
    return local(instant, calendar).addDays(days);
}

QDateTime addMonths(const QDateTime& instant, int months, const ReportCalendar& calendar)
{
    if (!instant.isValid())
        return {};
    return local(instant, calendar).addMonths(months);
}

bool sameDay(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar)
{
    return a.isValid() && b.isValid() && local(a, calendar).date() == local(b, calendar).date();
}

bool sameMonth(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const QDate x = local(a, calendar).date();
    const QDate y = local(b, calendar).date();
    return x.year() == y.year() && x.month() == y.month();
}

bool sameWeek(const QDateTime& a, const QDateTime& b, const ReportCalendar& calendar)
{
    const auto x = weekInterval(a, calendar);
    const auto y = weekInterval(b, calendar);
    return x && y && *x == *y;
}

} // namespace AnalyticsCalendar
