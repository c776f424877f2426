#include "app/ShellServices.h"

#include "account/OrgCheckInLink.h"

#include "account/AccountServices.h"
#include "account/BrowserSignIn.h"
#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "app/AppMessageDelegate.h"
#include "app/AppUpdater.h"
#include "app/UpdateCheckReport.h"
#include "app/DevDataEraser.h"
#include "app/MacMenuBarLabel.h"
#include "app/MacMenuBarMenu.h"
#include "app/MainTabViewModel.h"
#include "app/ManagedDeviceSidebarNoteModel.h"
#include "app/MenuBarExtra.h"
#include "app/MenuBarSessions.h"
#include "app/NotificationManager.h"
#include "app/PushDestination.h"
#include "app/PushNavigationRouter.h"
#include "app/RemoteConfigManager.h"
#include "app/RootViewModel.h"
#include "app/SidebarViewModel.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "lock/EmergencyPassManager.h"
#include "lock/LockServices.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "protection/MacRelaunchRuzav.h"
#include "protection/ProtectionServices.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseServices.h"
#include "protection/UninstallProtectionManager.h"
#include "protection/UninstallProtectionScreens.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetServices.h"
#include "safe-internet/SafeInternetStatus.h"
#include "session/DataWiper.h"
#include "session/SessionServices.h"
#include "session/VeskIdManager.h"
#include "ui-kit/Bundle.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/MacModalPresenter.h"
#include "ui-kit/UiKitServices.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/WatcherServices.h"

#include "platform/CodeSignature.h"
#include "platform/Platform.h"
#include "platform/PushChannel.h"
#include "platform/SharedInstance.h"
#include "platform/UserNotifications.h"

#include <QApplication>

#include <cmath>
#include <QGuiApplication>
#include <QQuickWindow>

using platform::forgetShared;

namespace {

// The PIN pad of the window lock: the lock module's pad (it reports `matched()` and `closeRequested()`).
const char* const lockPinPadSource = "qrc:/qt/qml/VeskRuzav/Lock/qml/PinEntryView.qml";

bool applicationIsActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

ShellServices::ShellServices(platform::Platform& platform, Areas areas, std::function<void(QuitReason)> requestQuit,
                             std::function<void()> openMainWindow)
{
    auto& defaults = platform.standardDefaults();
    auto& roles = *areas.account.roleState;
    auto& account = *areas.session.accountManager;

    // The bundle's Info.plist, read once.
    const Bundle bundle = Bundle::atPath(platform.mainBundlePath());
    const QString displayName = bundle.displayName().value_or(QStringLiteral("Vesk Redav"));

    remoteConfig = std::make_unique<RemoteConfigManager>(
        platform.clock(), defaults, areas.blocking.vpnTorList,
        RemoteConfigManager::shortVersionOf(bundle.infoDictionary()),
        RemoteConfigManager::profileIdOf(account), platform::builtInSigningPublicKey());

    // Uninstall protection's cooldown skip: offered by the remote list to the account signed in now.
    auto* protection = areas.protection.uninstallProtection.get();
    protection->setCurrentAccountId(RemoteConfigManager::profileIdOf(account));
    protection->setCooldownWhitelistIds([config = remoteConfig.get()] { return config->cooldownWhitelistIds(); });
    // The screens read the role as stored now and the organisation's guards through the manager; a
    // child's feature is switched through the child side (the composition root installs it).
    protectionScreens = std::make_unique<UninstallProtectionScreenServices>();
    protectionScreens->storedRole = [&roles] { return roles.role(); };
    protectionScreens->clock = &platform.clock();
    protectionScreens->defaultCenter = &platform.defaultCenter();

    // Local notifications (the desktop's service when one runs) and the push channel.
    notifications = platform::createUserNotifications(displayName,
                                                      platform.clock(), applicationIsActive);
    pushChannel = std::make_unique<platform::PushChannel>();

    updater = std::make_unique<AppUpdater>(
        platform, areas.protection.relaunchGuard.get(), platform::builtInSigningPublicKey(),
        AppUpdater::Hooks{
            [center = notifications.get()](const UpdateNotification& note) {
                center->add(platform::NotificationRequest{note.identifier, note.title, note.body, note.userInfo,
                                                          note.defaultSound, std::nullopt});
            },
            applicationIsActive,
            [requestQuit] { requestQuit(QuitReason::update); },
        });
    updateReport = std::make_unique<UpdateCheckReport>(*updater, openMainWindow);

    // A sync push reaches the organisation check-in (through its link; none on a test's bare platform).
    messages = std::make_unique<AppMessageDelegate>(AppMessageDelegate::Services{
        platform.clock(), defaults, platform.defaultCenter(), areas.account.analytics.get(),
        [manager = &account](const QString& token) { manager->syncFCMToken(token, false); },
        [](bool forced) {
            if (OrgCheckInLink* link = OrgCheckInLink::shared())
                link->reportStatus(forced);
        },
        [](bool) {
            if (OrgCheckInLink* link = OrgCheckInLink::shared())
                link->requestForcedTick();
        },
        [] {
            const OrgCheckInLink* link = OrgCheckInLink::shared();
            return link && link->isTicking();
        },
        openMainWindow,
        [report = updateReport.get()] { report->checkForUpdates(); }});
    notifications->setDelegate(messages.get());
    pushChannel->setDelegate(messages.get());
    notificationManager = std::make_unique<NotificationManager>(*notifications, defaults, platform.defaultCenter());

    router = std::make_unique<PushNavigationRouter>();
    MainTabViewModel::Collaborators tabs;
    tabs.clock = &platform.clock();
    tabs.defaultCenter = &platform.defaultCenter();
    tabs.roleState = &roles;
    tabs.analytics = &platform.productAnalytics();
    tabs.urlOpener = &platform.urlOpener();
    tabs.router = router.get();
    tabs.presenter = areas.uiKit.modalPresenter.get();
    tabs.accessibility = areas.watchers.accessibilityPermission.get();
    mainTabs = std::make_unique<MainTabViewModel>(tabs);

    auto* unlock = areas.account.parentUnlock.get();
    managedDeviceNote = std::make_unique<ManagedDeviceSidebarNoteModel>(
        roles, account, *unlock, defaults, platform.clock(),
        ManagedDeviceSidebarNoteModel::UnlockDetails{[unlock]() -> std::optional<QDateTime> { return unlock->expiresAt(); },
                                                     [unlock] { return unlock->lastErrorText(); }},
        ManagedDeviceSidebarNoteModel::SheetSources{
            QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/ParentalChild/LockPinEntry.qml")), QUrl()});
    QObject::connect(unlock, &ParentUnlock::tokenChanged, managedDeviceNote.get(),
                     &ManagedDeviceSidebarNoteModel::refresh);
    QObject::connect(&roles, &DeviceRoleState::unlockDetailsChanged, managedDeviceNote.get(),
                     &ManagedDeviceSidebarNoteModel::refresh);
    sidebar = std::make_unique<SidebarViewModel>(platform.clock(), *areas.watchers.engine, account);
    sidebar->setManagedDeviceNote(managedDeviceNote.get());

    // The root view: onboarding, the permission step or the main view; the window lock; URL routing.
    rootView = std::make_unique<RootViewModel>(defaults, platform.defaultCenter(),
                                               *areas.watchers.accessibilityPermission);
    rootView->setDisplayName(displayName);
    auto* pins = areas.lock.pins.get();
    // The PIN card steps aside while a pause shows.
    auto* pauseCoordinator = areas.mindfulPause.coordinator.get();
    rootView->setPauseShown([pauseCoordinator] { return pauseCoordinator->hasRequest(); });
    QObject::connect(pauseCoordinator, &MindfulPauseCoordinator::requestChanged, rootView.get(),
                     &RootViewModel::refreshLock);
    rootView->setPinLock({[pins] { return pins->isPinSet(); }, [pins] { return pins->isLocked(); },
                          [pins](bool locked) { pins->setLocked(locked); }});
    QObject::connect(pins, &PinCodeManager::isPinSetChanged, rootView.get(), &RootViewModel::refreshLock);
    QObject::connect(pins, &PinCodeManager::isLockedChanged, rootView.get(), &RootViewModel::refreshLock);
    rootView->setPinPadSource(QUrl(QString::fromLatin1(lockPinPadSource)));
    rootView->setRoutes(RootViewModel::Routes{
        // "<scheme>://pause?app=<guard key>" opens a pause (the coordinator compares the host as
        // written, ignores a link while a pause shows, and takes at most one a second).
        [pause = &areas.mindfulPause](const QString& link) { return pause->handlePauseLink(link); },
        [flow = areas.account.browserAuthFlow.get()](const QUrl& url) { return flow->handleCallback(url); },
        [router = router.get()](const QUrl& url) {
            if (const std::optional<PushDestination> destination = PushDestination::fromUrl(url))
                router->handle(*destination);
        },
        [](const QUrl& url) { return PushDestination::fromUrl(url).has_value(); }});
    QObject::connect(&account, &VeskIdManager::authStateChanged, rootView.get(), &RootViewModel::refresh);

    // The menu-bar item's sessions, label and menu.
    menuBarSessions = std::make_unique<MenuBarSessions>(defaults, platform.defaultCenter(), platform.clock(),
                                                        areas.blocking.childBlocker,
                                                        areas.blocking.emergencyPassSkips);
    menuBarSessions->setIsBlockingActive(
        [&blocking = areas.blocking] { return blocking.blockListManager.isBlockingActive(); });
    menuBarLabel = std::make_unique<MacMenuBarLabel>(*menuBarSessions, areas.uiKit.language.get());
    menuBarMenu = std::make_unique<MacMenuBarMenu>(*menuBarSessions, *areas.safeInternet.status,
                                                   areas.uiKit.language.get());
    // The label shows the emergency pass's countdown while one runs.
    auto* pass = areas.lock.pass.get();
    const auto showPass = [label = menuBarLabel.get(), pass] {
        label->setPassSecondsLeft(pass->state() == EmergencyPassManager::State::Active
                                      ? std::optional<int>(int(std::ceil(pass->remaining())))
                                      : std::nullopt);
    };
    QObject::connect(pass, &EmergencyPassManager::decisionChanged, menuBarLabel.get(), showPass);
    showPass();
    menuBarMenu->setOpenWindow(openMainWindow);
    menuBarMenu->setRetry([monitor = areas.safeInternet.monitor.get()] { monitor->schedule(false, platform::Duration(0)); });
    menuBarMenu->setOpenSafeInternet([router = router.get()](bool activation) {
        router->handle(PushDestination::of(activation ? PushDestination::Kind::dnsActivation
                                                      : PushDestination::Kind::dnsProtection));
    });
    menuBarMenu->setCheckForUpdates([report = updateReport.get()] { report->checkForUpdates(); });
    menuBarMenu->setCanCheck(updater->canCheck());
    QObject::connect(updater.get(), &AppUpdater::canCheckChanged, menuBarMenu.get(),
                     [menu = menuBarMenu.get(), updater = updater.get()] { menu->setCanCheck(updater->canCheck()); });

    // The hidden erase: only what the user could do through the screens, behind the PIN when one is set.
    auto* gate = areas.lock.gate.get();
    eraser = std::make_unique<DevDataEraser>(DevDataEraser::Services{
        defaults, roles, *areas.session.dataWiper, &platform.dnsSettingsManager(),
        areas.protection.relaunchGuard.get(),
        [policy = &areas.blocking.orgPolicy] { policy->clearOrgPolicy(); },
        // Armed protection (or a cooldown still running) is switched off through its own screens first.
        [protection] {
            const auto state = protection->stateKind();
            return state == UninstallProtectionManager::State::armed
                || state == UninstallProtectionManager::State::cooldownActive;
        },
        [gate, openMainWindow](std::function<void()> onMatch) {
            openMainWindow();
            gate->run(std::move(onMatch));
        },
        [requestQuit] { requestQuit(QuitReason::request); }});
}

ShellServices::~ShellServices()
{
    uninstallShared();
    if (eraser && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(eraser.get());
    eraser.reset();
    menuBarExtra.reset();
    menuBarMenu.reset();
    menuBarLabel.reset();
    menuBarSessions.reset();
    rootView.reset();
    sidebar.reset();
    managedDeviceNote.reset();
    mainTabs.reset();
    router.reset();
    if (notifications)
        notifications->setDelegate(nullptr);
    if (pushChannel)
        pushChannel->setDelegate(nullptr);
    notificationManager.reset();
    messages.reset();
    updateReport.reset();
    updater.reset();
    pushChannel.reset();
    notifications.reset();
    remoteConfig.reset();
    protectionScreens.reset();
}

void ShellServices::installShared()
{
    RemoteConfigManager::setShared(remoteConfig.get());
    AppUpdater::setShared(updater.get());
    NotificationManager::setShared(notificationManager.get());
    PushNavigationRouter::setShared(router.get());
    MainTabViewModel::setShared(mainTabs.get());
    SidebarViewModel::setShared(sidebar.get());
    MenuBarSessions::setShared(menuBarSessions.get());
    UninstallProtectionScreenServices::setShared(protectionScreens.get());
}

void ShellServices::uninstallShared()
{
    if (UninstallProtectionScreenServices::shared() == protectionScreens.get())
        UninstallProtectionScreenServices::setShared(nullptr);
    forgetShared(menuBarSessions);
    forgetShared(sidebar);
    forgetShared(mainTabs);
    forgetShared(router);
    forgetShared(notificationManager);
    forgetShared(updater);
    forgetShared(remoteConfig);
}

void ShellServices::showScene(QQmlEngine& engine, QQuickWindow*)
{
    // The tray needs a widgets application; a program without one has no menu-bar item.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        menuBarExtra = std::make_unique<MenuBarExtra>(*menuBarMenu, *menuBarLabel);
    eraser->setQmlEngine(&engine);
    QCoreApplication::instance()->installEventFilter(eraser.get());
}
