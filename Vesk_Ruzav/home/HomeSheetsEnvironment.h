#pragma once

#include "platform/UserNotifications.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class AnalyticsClient;
class Clock;
class Defaults;
class DesktopSettingsOpener;
class NotificationCenter;
class Platform;
} // namespace platform

// What the home screen's small sheets read and write through: the notification warning, the share card
// and the support chat sheet. The composition root installs one (HomeSheetsEnvironment::install); the
// models that QML creates read it, and a test builds its own. Anything left empty does nothing.
struct HomeSheetsEnvironment {
    // Times the share card's copy confirmation.
    platform::Clock* clock = nullptr;
    // The product-analytics client ("app_shared").
    platform::AnalyticsClient* analytics = nullptr;
    // The standard defaults: the share services' hosts and the product's web address.
    platform::Defaults* defaults = nullptr;
    // The default notification centre: the application becoming active re-reads the notification status.
    platform::NotificationCenter* defaultCenter = nullptr;
    // Opens an address with the desktop (the browser); false when it refused.
    std::function<bool(const QUrl&)> openUrl;
    // Opens the desktop's own settings (the notification settings).
    platform::DesktopSettingsOpener* desktopSettings = nullptr;
    // Replaces the desktop clipboard's text.
    std::function<void(const QString&)> pasteboard;
    // The application's notification authorisation as the desktop reports it now.
    std::function<platform::NotificationAuthorization()> notificationAuthorization;
    // The support chat's address from remote configuration; none while the number holds no digit.
    std::function<std::optional<QUrl>()> whatsAppSupportURL;

    // The platform's facilities: its clock, product analytics, standard defaults, default centre, URL
    // opener and bundle identifier; the desktop clipboard; the authorisation read from `notifications`
    // (a desktop notification service counts as allowed; none given reads as not determined).
    static HomeSheetsEnvironment fromPlatform(platform::Platform& platform,
                                              const platform::UserNotificationCenter* notifications,
                                              std::function<std::optional<QUrl>()> whatsAppSupportURL);

    static void install(HomeSheetsEnvironment environment);
    static const HomeSheetsEnvironment& installed();
};
