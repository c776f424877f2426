#pragma once

#include <memory>

class AccessibilityGuidePanel;
class AccessibilityPermissionManager;
class AnalyticsManager;
class BlockerEngine;
class BlockingServices;
class BrowserWatcher;
class MacRelaunchRuzav;
class RiskyWordAppRuzav;
class SessionControl;
class ShieldOverlay;
class TelegramSearchRuzav;
class WhatsAppUpdatesRuzav;
struct AppGuardServices;

namespace platform {
class Platform;
}

// Enforcement: the shield, the accessibility permission and its guide, the blocking engine with the
// browser watcher, the session controls and the guards over chat applications. Built after the account
// session; started last, once the window is up.
class WatcherServices {
public:
    WatcherServices(platform::Platform& platform, BlockingServices& blocking, MacRelaunchRuzav& relaunchGuard,
                    AnalyticsManager& analytics);
    ~WatcherServices();
    WatcherServices(const WatcherServices&) = delete;
    WatcherServices& operator=(const WatcherServices&) = delete;

    void installShared();
    void uninstallShared();
    // The engine (with the browser watcher), then the guards, in the order the launch asks for.
    void startEngine();
    void startGuards();

    std::unique_ptr<ShieldOverlay> shield;
    std::unique_ptr<AccessibilityPermissionManager> accessibilityPermission;
    std::unique_ptr<AccessibilityGuidePanel> accessibilityGuide;
    std::unique_ptr<BlockerEngine> engine;
    std::unique_ptr<BrowserWatcher> browserWatcher;
    std::unique_ptr<SessionControl> sessionControl;
    std::unique_ptr<AppGuardServices> guardServices;
    std::unique_ptr<TelegramSearchRuzav> telegramGuard;
    std::unique_ptr<WhatsAppUpdatesRuzav> whatsAppGuard;
    std::unique_ptr<RiskyWordAppRuzav> riskyWordGuard;
};
