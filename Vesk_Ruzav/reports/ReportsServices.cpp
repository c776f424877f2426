#include "reports/ReportsServices.h"

#include "reports/AnalyticsEnvironment.h"
#include "reports/CombinedReportModel.h"
#include "reports/ReportRecords.h"
#include "reports/UsageReportModel.h"
#include "reports/UsageReportServices.h"

#include "block-editor/EditorControls.h"
#include "blocking/BlockingServices.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/WatcherServices.h"

#include "platform/Accessibility.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

ReportsServices::ReportsServices(platform::Platform& platform, BlockingServices& blocking, WatcherServices& watchers)
{
    UsageReportModel::setEnvironment(usageReportEnvironment(platform, *watchers.engine, blocking.installedApps));
    const auto calendar = [&platform] {
        return ReportCalendar::with(platform.clock().timeZone(), EditorControls::displayLocale());
    };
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
    CombinedReportModel::setEnvironment({});
    UsageReportModel::setEnvironment({});
    AnalyticsEnvironment::install({});
}
