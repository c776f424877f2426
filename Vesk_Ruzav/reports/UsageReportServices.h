#pragma once

#include "reports/UsageReportModel.h"

class BlockerEngine;
class InstalledApps;

namespace platform {
class Platform;
}

// The report host's environment over the application's services: the engine's flush and day records,
// the installed applications' names, the platform clock, and the calendar of the clock's time zone (the
// zone the engine keeps its days in) with the application's display locale.
UsageReportEnvironment usageReportEnvironment(platform::Platform& platform, BlockerEngine& engine,
                                              InstalledApps& installedApps);
