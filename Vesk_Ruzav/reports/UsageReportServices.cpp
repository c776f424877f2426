/*
 * Binds the report model's callbacks to the running application's services. The callbacks capture
 * the engine, platform, installed applications and clock by reference, so the returned environment
 * must not be used after any of them is gone.
 */
#include "reports/UsageReportServices.h"

#include "block-editor/EditorControls.h"
#include "blocking/BlockerEngine.h"
#include "blocking/InstalledApps.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

UsageReportEnvironment usageReportEnvironment(platform::Platform& platform, BlockerEngine& engine,
                                              InstalledApps& installedApps)
{
    UsageReportEnvironment environment;
    environment.flushUsage = [&engine] { engine.flushUsage(); };
    environment.services.loadUsage = [&engine](const QString& dayKey) { return engine.loadUsage(dayKey); };
    // Several days are read through a static engine function from the platform's paths and
    // defaults, without using the engine instance.
    environment.services.loadUsageDays = [&platform](const QStringList& dayKeys, UsageTracker::Tables tables) {
        return BlockerEngine::loadUsageDays(platform.paths(), platform.standardDefaults(), dayKeys, tables);
    };
    // The rows are named as every screen names an application (InstalledApps::appName); the report
    // reads only the name.
    environment.services.appInfo = [&installedApps](const QString& bundleID) {
        // The result is never empty, and its icon is left unset.
        return std::optional<InstalledApps::Info>(InstalledApps::Info{installedApps.appName(bundleID), std::nullopt});
    };
    platform::Clock& clock = platform.clock();
    // Zone and locale are read on each call, so a change shows at the next refresh.
    environment.calendar = [&clock] { return ReportCalendar::with(clock.timeZone(), EditorControls::displayLocale()); };
    environment.clock = &clock;
    return environment;
}
