/*
 * Maps the chosen span to a report period, makes the calendar that reports are built in, and
 * writes the date line and the short bar captions.
 */
#include "reports/ReportRecords.h"

#include "block-editor/EditorControls.h"
#include "ui-kit/DisplayFormat.h"

ReportPeriod reportPeriod(AnalyticsDatePeriod period)
{
    switch (period) {
    case AnalyticsDatePeriod::day:
        return ReportPeriod::daily;
    case AnalyticsDatePeriod::week:
        return ReportPeriod::weekly;
    case AnalyticsDatePeriod::month:
        return ReportPeriod::monthly;
    }
    return ReportPeriod::daily;
}

ReportCalendar ReportCalendar::current()
{
    return with(QTimeZone::systemTimeZone(), EditorControls::displayLocale());
}

// The locale's first weekday replaces the Sunday default and so decides where ReportBuilder starts
// a week.
ReportCalendar ReportCalendar::with(const QTimeZone& zone, const QLocale& locale)
{
    ReportCalendar calendar;
    calendar.zone = zone;
    calendar.firstDayOfWeek = locale.firstDayOfWeek();
    calendar.locale = locale;
    return calendar;
}

// For a week from 2 to 9 March, end excluded, one second before the end falls on 8 March, and that
// day is shown. Only the last date carries the year.
QString CombinedReportConfiguration::dateRangeText(const QLocale& locale, const QTimeZone& zone) const
{
    if (period == ReportPeriod::daily)
        return locale.toString(referenceDate.toTimeZone(zone), QStringLiteral("dddd, MMMM d"));
    // The end is the next span's first instant: the last day shown is the one before it.
    const QDateTime lastInstant = rangeEnd.addSecs(-1).toTimeZone(zone);
    return locale.toString(rangeStart.toTimeZone(zone), QStringLiteral("MMM d")) + QStringLiteral(" - ")
           + locale.toString(lastInstant, QStringLiteral("MMM d, yyyy"));
}

// 5400 seconds give 1.5 hours; 3599 seconds give 59 minutes, as the cast drops the fraction.
QString shortDurationLabel(double seconds)
{
    const double hours = seconds / 3600.0;
    const QLocale locale = DisplayFormat::displayLocale();
    if (hours >= 1)
        return DisplayFormat::unit(DisplayFormat::Unit::hours, locale.toString(hours, 'f', 1));
    return DisplayFormat::unit(DisplayFormat::Unit::minutes, qint64(seconds / 60.0), locale);
}
