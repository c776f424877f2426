#include "watchers/WatcherServices.h"

#include "backend/AnalyticsManager.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/SessionControl.h"
#include "protection/MacRelaunchRuzav.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/AppGuardLoop.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/RiskyWordGuard.h"
#include "watchers/ShieldOverlay.h"
#include "watchers/TelegramSearchGuard.h"
#include "watchers/WhatsAppUpdatesGuard.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

#include <functional>

using platform::forgetShared;

WatcherServices::WatcherServices(platform::Platform& platform, BlockingServices& blocking,
                                 MacRelaunchRuzav& relaunchGuard, AnalyticsManager& analytics)
{
    auto& defaults = platform.standardDefaults();
    shield = std::make_unique<ShieldOverlay>(platform.clock(), defaults, platform.mainBundlePath());
    shield->setBlockRecorder(std::bind_front(&BlockCounts::recordOrgBlock, &blocking.blockCounts));

    accessibilityPermission = std::make_unique<AccessibilityPermissionManager>(
        platform.accessibility(), defaults, platform.defaultCenter(), platform.clock());
    accessibilityGuide = std::make_unique<AccessibilityGuidePanel>(platform.workspace(), platform.windowList(),
                                                                   platform.clock(), *accessibilityPermission,
                                                                   platform.mainBundlePath());
    accessibilityGuide->setDesktopSettings(&platform.desktopSettingsOpener());

    engine = std::make_unique<BlockerEngine>(blocking, relaunchGuard, *shield);
    engine->setAccessibilityPermission(
        [permission = accessibilityPermission.get()] { return permission->hasPermission(); });
    accessibilityPermission->setEngineRefresh([engine = engine.get()] { engine->refresh(); });
    browserWatcher = std::make_unique<BrowserWatcher>(platform, blocking, *engine, *shield);
    engine->setBrowserWatcher(browserWatcher.get());

    sessionControl = std::make_unique<SessionControl>(platform.defaultCenter(), analytics);

    guardServices = std::make_unique<AppGuardServices>(AppGuardServices{
        platform.clock(), platform.workspace(), platform.workspaceCenter(), platform.defaultCenter(),
        platform.accessibility(), platform.syntheticEvents(), *accessibilityPermission, blocking.preferences,
        blocking.orgPolicy, *shield});
    telegramGuard = std::make_unique<TelegramSearchRuzav>(*guardServices);
    whatsAppGuard = std::make_unique<WhatsAppUpdatesRuzav>(*guardServices);
    riskyWordGuard = std::make_unique<RiskyWordAppRuzav>(*guardServices, blocking.riskyWordSettings);
}

WatcherServices::~WatcherServices()
{
    uninstallShared();
    riskyWordGuard.reset();
    whatsAppGuard.reset();
    telegramGuard.reset();
    guardServices.reset();
    // The watcher reads the engine's usage: it goes first.
    if (engine)
        engine->setBrowserWatcher(nullptr);
    browserWatcher.reset();
    sessionControl.reset();
    engine.reset();
    accessibilityGuide.reset();
    accessibilityPermission.reset();
    shield.reset();
}

void WatcherServices::installShared()
{
    ShieldOverlay::setShared(shield.get());
    AccessibilityPermissionManager::setShared(accessibilityPermission.get());
    AccessibilityGuidePanel::setShared(accessibilityGuide.get());
    BlockerEngine::setShared(engine.get());
    BrowserWatcher::setShared(browserWatcher.get());
    SessionControl::setShared(sessionControl.get());
    TelegramSearchRuzav::setShared(telegramGuard.get());
    WhatsAppUpdatesRuzav::setShared(whatsAppGuard.get());
    RiskyWordAppRuzav::setShared(riskyWordGuard.get());
}

void WatcherServices::uninstallShared()
{
    forgetShared(riskyWordGuard);
    forgetShared(whatsAppGuard);
    forgetShared(telegramGuard);
    forgetShared(sessionControl);
    forgetShared(browserWatcher);
    forgetShared(engine);
    forgetShared(accessibilityGuide);
    forgetShared(accessibilityPermission);
    forgetShared(shield);
}

void WatcherServices::startEngine() { engine->start(); }

void WatcherServices::startGuards()
{
    whatsAppGuard->start();
    telegramGuard->start();
    riskyWordGuard->start();
}
