#include "reports/ReportRecords.h"

#include "block-editor/EditorControls.h"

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

ReportCalendar ReportCalendar::with(const QTimeZone& zone, const QLocale& locale)
{
    ReportCalendar calendar;
    calendar.zone = zone;
    calendar.firstDayOfWeek = locale.firstDayOfWeek();
    calendar.locale = locale;
    return calendar;
}
