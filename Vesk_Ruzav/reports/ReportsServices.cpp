/*
 * Fills the shared environments that the report models and the analytics screen read from, and
 * empties them again on destruction. The usage report environment is built first because its
 * calendar is then handed to the other two. The installed callbacks hold references and raw
 * pointers into the platform, blocking and watcher objects, so those must outlive this object.
 */
#include "reports/ReportsServices.h"

#include "reports/AnalyticsEnvironment.h"
#include "reports/CombinedReportModel.h"
#include "reports/ReportRecords.h"
#include "reports/UsageReportModel.h"
#include "reports/UsageReportServices.h"

#include "blocking/BlockingServices.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/WatcherServices.h"

#include "platform/Accessibility.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

ReportsServices::ReportsServices(platform::Platform& platform, BlockingServices& blocking, WatcherServices& watchers)
{
    UsageReportEnvironment reports = usageReportEnvironment(platform, *watchers.engine, blocking.installedApps);
    // One calendar for the report, its views and the date selection: the clock's zone (the zone the engine
    // keeps its days in) and the display locale.
    const std::function<ReportCalendar()> calendar = reports.calendar;
    // The calendar was copied out beforehand because this call moves the environment away.
    UsageReportModel::setEnvironment(std::move(reports));
    CombinedReportModel::setEnvironment({[&blocking](const QString& bundleID) -> std::optional<QString> {
                                             const auto info = blocking.installedApps.info(bundleID);
                                             return info ? info->icon : std::nullopt;
                                         },
                                         calendar});

    AnalyticsEnvironment analytics;
    analytics.clock = &platform.clock();
    analytics.calendar = calendar;
    analytics.permissions = watchers.accessibilityPermission.get();
    analytics.isProcessTrusted = [&platform] { return platform.accessibility().isProcessTrusted(); };
    analytics.showAccessibilityGuide = [guide = watchers.accessibilityGuide.get()] { guide->show(); };
    AnalyticsEnvironment::install(std::move(analytics));
}

ReportsServices::~ReportsServices()
{
    // Empty environments drop the callbacks and the references they hold. A UsageReportModel that
    // already exists keeps the copy it took at construction, so this does not detach it.
    CombinedReportModel::setEnvironment({});
    UsageReportModel::setEnvironment({});
    AnalyticsEnvironment::install({});
}
