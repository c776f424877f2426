/*
 * Builds the objects of the mindful pause in dependency order and joins them to the platform, the
 * blocking side and the watchers. The guarded items and the statistics come first, then the
 * coordinator; the request it publishes drives the pause window, whose two answers call back into
 * it. The website bridge and the engine work through the same coordinator. Publishing the shared
 * instances and starting the engine are separate steps after construction. Teardown runs the
 * opposite way, so that each user is gone before what it uses.
 */
#include "mindful-pause/MindfulPauseServices.h"

#include "mindful-pause/MacMindfulPauseEngine.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseOverlay.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "mindful-pause/MindfulScreensContext.h"
#include "mindful-pause/GuardedItemsAccess.h"
#include "mindful-pause/MindfulPauseSetupModel.h"
#include "mindful-pause/WebPauseBridge.h"

#include "account/DeviceRoleStore.h"
#include "blocking/BlockingServices.h"
#include "blocking/BlockerEngine.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/ShieldOverlay.h"
#include "watchers/WatcherServices.h"
#include "watchers/WebMindfulPause.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

MindfulPauseServices::MindfulPauseServices(platform::Platform& platform, BlockingServices& blocking,
                                           DeviceRoleState& roleState, WatcherServices& watchers, ChildWrites child)
    : m_watchers(watchers)
{
    auto& defaults = platform.standardDefaults();
    // The parent's list on a family child's Mac goes through the child side of parental control.
    const bool childWritesInstalled = bool(child.syncMindfulPause);
    GuardedItemsStore::ChildSide childSide;
    childSide.syncMindfulPause = child.syncMindfulPause;
    // The role is asked of the keychain at each call, not fixed at launch. The lambda holds a
    // reference, so the platform must outlive the guarded items.
    childSide.isFamilyChild = [&keychain = platform.keychain()] {
        return DeviceRoleStore(keychain).current() == DeviceRole::familyChild;
    };
    guardedItems = std::make_unique<GuardedItemsStore>(defaults, platform.defaultCenter(), blocking.installedApps,
                                                       blocking.orgMindfulPause, std::move(childSide));
    // Takes the guarded items by reference, so it is made after them and reset before them. Given
    // no container folder, the statistics keep no archive.
    stats = std::make_unique<MindfulPauseStats>(
        defaults, platform.clock(), platform.paths().appGroupContainer(QString::fromLatin1(MindfulPauseStats::appGroup)),
        blocking.installedApps, *guardedItems);
    coordinator = std::make_unique<MindfulPauseCoordinator>(defaults, platform.clock(), *stats, blocking.orgMindfulPause,
                                                            blocking.installedApps, platform.workspace());
    webPause = std::make_unique<WebPauseBridge>(*coordinator, *stats, blocking.installedApps);
    // The watcher gets a bare pointer; the destructor takes it back before the bridge is
    // destroyed.
    m_watchers.browserWatcher->setMindfulPause(webPause.get());

    overlay = std::make_unique<MindfulPauseOverlay>(platform.clock(), &blocking.installedApps, platform.mainBundlePath());
    // The overlay is the connection's context, so Qt drops the connection when the overlay goes.
    // The captured coordinator pointer holds because the overlay is reset before the coordinator.
    QObject::connect(coordinator.get(), &MindfulPauseCoordinator::requestChanged, overlay.get(),
                     [coordinator = coordinator.get(), overlay = overlay.get()] {
                         if (const std::optional<PauseRequest>& request = coordinator->request())
                             overlay->show(*request, [coordinator] { coordinator->letGo(); },
                                           [coordinator] { coordinator->continueToApp(); });
                         else
                             overlay->hide();
                     });
    // The watchers' engine and shield are dereferenced here, so both must exist before this
    // constructor runs.
    engine = std::make_unique<MacMindfulPauseEngine>(MacMindfulPauseEngine::Services{
        platform.clock(), platform.workspace(), platform.workspaceCenter(), platform.accessibility(), defaults,
        blocking.orgMindfulPause, blocking.installedApps, blocking.emergencyPass, *watchers.engine, *watchers.shield,
        *coordinator});

    // The parent's restriction on a child's Mac is written through the child side (without it a reset
    // chosen there is refused with a message).
    screens = std::make_unique<MindfulScreensContext>(MindfulScreensContext::coreOver(*stats, *guardedItems, defaults),
                                                      defaults, platform.defaultCenter(), platform.clock(),
                                                      blocking.orgMindfulPause, blocking.installedApps, &roleState);
    if (child.setMindfulPause)
        screens->setParentMindfulPauseWriter(std::move(child.setMindfulPause));
    // The setup card lists this Mac's applications less those the blocking engine never acts on (this
    // application among them); the parent's list on a child's Mac is reached through the child side.
    screens->setSetupModelFactory([this, &platform, &blocking, &roleState, childWritesInstalled] {
        // Runs at each request for a setup screen, long after the constructor's `child` is gone,
        // which is why only the bool was captured by value. The ignored applications are read anew
        // for each model.
        return std::make_unique<MindfulPauseSetupModel>(GuardedItemsAccess::over(*guardedItems,
                                                                                 [childWritesInstalled] {
                                                                                     return childWritesInstalled;
                                                                                 }),
                                                        blocking.installedApps,
                                                        m_watchers.engine->ignoredBundleIDs(), &roleState,
                                                        platform.defaultCenter());
    });
}

// The shared pointers and the watcher's pointer are withdrawn while their objects still exist. The
// resets then follow the members' reverse declaration order; a new member needs its place in both.
// The watchers must still be alive here.
MindfulPauseServices::~MindfulPauseServices()
{
    uninstallShared();
    m_watchers.browserWatcher->setMindfulPause(nullptr);
    screens.reset();
    engine.reset();
    overlay.reset();
    webPause.reset();
    coordinator.reset();
    stats.reset();
    guardedItems.reset();
}

// Hands out bare pointers to objects this class owns, so uninstallShared has to run before they
// are reset.
void MindfulPauseServices::installShared()
{
    MindfulPauseCoordinator::setShared(coordinator.get());
    MindfulScreensContext::setShared(screens.get());
    MacMindfulPauseEngine::setShared(engine.get());
}

void MindfulPauseServices::startEngine()
{
    engine->start();
}

// Also runs from the destructor, so an earlier call by the owner is followed by a second one.
void MindfulPauseServices::uninstallShared()
{
    platform::forgetShared(engine);
    platform::forgetShared(screens);
    platform::forgetShared(coordinator);
}

bool MindfulPauseServices::handlePauseLink(const QString& link)
{
    return coordinator->handlePauseLink(link);
}

// Covers the statistics only: the list of guarded items is not touched here.
void MindfulPauseServices::eraseKeptData()
{
    stats->eraseAll();
}
