/*
 * Holds the one environment shared by the home sheets and builds it from the platform. Installing
 * replaces the whole value, and until the first install, or after an empty one, readers find null
 * pointers and empty functions.
 */
#include "home/HomeSheetsEnvironment.h"

#include "lock/EmergencyCodesViewModel.h"
#include "platform/Platform.h"

namespace {

HomeSheetsEnvironment& shared()
{
    static HomeSheetsEnvironment environment;
    return environment;
}

} // namespace

HomeSheetsEnvironment HomeSheetsEnvironment::fromPlatform(platform::Platform& platform,
                                                          const platform::UserNotificationCenter* notifications,
                                                          std::function<std::optional<QUrl>()> whatsAppSupportURL)
{
    HomeSheetsEnvironment environment;
    environment.clock = &platform.clock();
    environment.analytics = &platform.productAnalytics();
    environment.defaults = &platform.standardDefaults();
    environment.defaultCenter = &platform.defaultCenter();
    // Keeps the platform by reference and asks for its opener on each call, so the platform must
    // outlive every copy of this environment.
    environment.openUrl = [&platform](const QUrl& url) { return platform.urlOpener().open(url); };
    environment.pasteboard = EmergencyCodesViewModel::systemPasteboard();
    environment.notificationAuthorization = [notifications] {
        return notifications ? notifications->authorizationStatus() : platform::NotificationAuthorization::notDetermined;
    };
    environment.desktopSettings = &platform.desktopSettingsOpener();
    environment.whatsAppSupportURL = std::move(whatsAppSupportURL);
    return environment;
}

void HomeSheetsEnvironment::install(HomeSheetsEnvironment environment)
{
    shared() = std::move(environment);
}

const HomeSheetsEnvironment& HomeSheetsEnvironment::installed()
{
    // A reference to the shared value, so a later install shows through it; take a copy to keep a
    // fixed set.
    return shared();
}
