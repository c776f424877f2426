/*
 * Holds the one process-wide AnalyticsEnvironment, which install() replaces as a whole and
 * current() hands out by reference; calendarOf() works out a calendar anew at each call.
 */
#include "reports/AnalyticsEnvironment.h"

#include "block-editor/EditorControls.h"
#include "platform/Clock.h"

namespace {

AnalyticsEnvironment& installed()
{
    // Built on first use with its members unset, so current() works before any install().
    static AnalyticsEnvironment environment;
    return environment;
}

} // namespace

void AnalyticsEnvironment::install(AnalyticsEnvironment environment)
{
    installed() = std::move(environment);
}

const AnalyticsEnvironment& AnalyticsEnvironment::current()
{
    return installed();
}

ReportCalendar AnalyticsEnvironment::calendarOf(const AnalyticsEnvironment& environment)
{
    if (environment.calendar)
        return environment.calendar();
    if (environment.clock)
        return ReportCalendar::with(environment.clock->timeZone(), EditorControls::displayLocale());
    return ReportCalendar::current();
}
