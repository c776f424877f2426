#pragma once

#include "backend/DeviceRole.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class AccessibilityGuidePanel;
class AccessibilityPermissionManager;
class AnalyticsManager;
class BlockerEngine;
class DeviceRoleState;
class OnboardingAnalytics;
class RedavPreferences;
class UninstallProtectionManager;
class VeskIdManager;

namespace platform {
class Platform;
class UserNotificationCenter;
} // namespace platform

// What the first-run models reach of the application, gathered by the composition root and installed as
// the environments of the models that the QML steps create. Anything left empty makes its model do
// nothing with it (see each model). Plain pointers and hooks; nothing is owned.
struct OnboardingServices {
    platform::Platform* platform = nullptr;
    // The desktop's notifications: the authorisation read and asked for.
    platform::UserNotificationCenter* notifications = nullptr;
    OnboardingAnalytics* funnel = nullptr;
    AnalyticsManager* analytics = nullptr;
    DeviceRoleState* roleState = nullptr;
    VeskIdManager* account = nullptr;
    BlockerEngine* engine = nullptr;
    UninstallProtectionManager* protection = nullptr;
    AccessibilityPermissionManager* accessibility = nullptr;
    AccessibilityGuidePanel* guide = nullptr;
    RedavPreferences* preferences = nullptr;
    // Whether the first run's role step may set the role it reports (the guard that keeps a child's or an
    // organisation's Mac under supervision); allowed when empty.
    std::function<bool(DeviceRole chosen)> mayChangeRole;
    // The shell's notification manager hearing the desktop's answer to the authorisation request.
    std::function<void(bool granted)> notificationAuthorizationAnswered;

    // Captures a first-run event: `properties` over the funnel's common properties (an own property wins).
    static void capture(AnalyticsManager* analytics, const OnboardingAnalytics* funnel, const QString& event,
                        const QVariantMap& properties = {});

    // Installs the environments of the flow and of the notification, Accessibility and VPN and Tor steps.
    void install() const;
    // Removes them again (tests, shut-down).
    static void uninstall();
};
