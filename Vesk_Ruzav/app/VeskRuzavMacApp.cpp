#include "app/VeskRuzavMacApp.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/AccountGraphQLContext.h"
#include "account/AppIcons.h"
#include "account/BrowserSignIn.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "app/TrayIcon.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/EmergencyGracePeriodManager.h"
#include "blocking/LegacyBlockListMigration.h"
#include "blocking/SessionControl.h"
#include "protection/MacRelaunchRuzav.h"
#include "safe-internet/OrgDnsLevelApplier.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetHealthProbes.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetStatus.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "safe-internet/SystemSettingsRuzav.h"
#include "session/DataWiper.h"
#include "session/VeskIdManager.h"
#include "ui-kit/Bundle.h"
#include "ui-kit/Localization.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/MacModalPresenter.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/AppGuardLoop.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/RiskyWordGuard.h"
#include "watchers/ShieldOverlay.h"
#include "watchers/TelegramSearchGuard.h"
#include "watchers/WhatsAppUpdatesGuard.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <functional>

VeskRuzavMacApp::VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

namespace {

// Forgets a process-wide instance that is about to go, unless another has been installed since.
template <typename Service>
void forgetShared(const std::unique_ptr<Service>& instance)
{
    if (instance && Service::shared() == instance.get())
        Service::setShared(nullptr);
}

} // namespace

VeskRuzavMacApp::~VeskRuzavMacApp()
{
    // The scene first (it may read the services), then the services in reverse order of building.
    m_tray.reset();
    m_engine.reset();
    forgetShared(m_systemSettingsGuard);
    forgetShared(m_safeInternetMonitor);
    forgetShared(m_safeInternetStatus);
    m_orgDnsLevel.reset();
    m_systemSettingsGuard.reset();
    m_safeInternetMonitor.reset();
    m_safeInternetStatus.reset();
    forgetShared(m_riskyWordGuard);
    forgetShared(m_whatsAppGuard);
    forgetShared(m_telegramGuard);
    m_riskyWordGuard.reset();
    m_whatsAppGuard.reset();
    m_telegramGuard.reset();
    m_guardServices.reset();
    forgetShared(m_sessionControl);
    // The watcher reads the engine's usage: it goes first.
    if (m_blockerEngine)
        m_blockerEngine->setBrowserWatcher(nullptr);
    forgetShared(m_browserWatcher);
    m_browserWatcher.reset();
    forgetShared(m_blockerEngine);
    forgetShared(m_accessibilityGuide);
    forgetShared(m_accessibilityPermission);
    forgetShared(m_shield);
    if (m_refreshCoordinator) {
        m_refreshCoordinator->setAccessTokenHandler({});
        m_refreshCoordinator->setDeviceRemovedHandler({});
    }
    if (m_graphQLContext)
        m_graphQLContext->setAccessTokenSource({});
    if (m_graphQLClient)
        m_graphQLClient->setOnAuthFailure({});
    forgetShared(m_accountManager);
    forgetShared(m_dataWiper);
    forgetShared(m_appIcons);
    forgetShared(m_gracePeriod);
    forgetShared(m_relaunchGuard);
    forgetShared(m_modalPresenter);
    forgetShared(m_appearance);
    forgetShared(m_language);
    forgetShared(m_analytics);
    forgetShared(m_roleState);
    forgetShared(m_parentUnlock);
    m_sessionControl.reset();
    m_blockerEngine.reset();
    m_accessibilityGuide.reset();
    m_accessibilityPermission.reset();
    m_shield.reset();
    m_accountManager.reset();
    m_dataWiper.reset();
    m_appIcons.reset();
    m_gracePeriod.reset();
    m_relaunchGuard.reset();
    m_blocking.reset();
    if (m_platform)
        m_platform->singleInstance().close();
    forgetShared(m_browserAuthFlow);
    forgetShared(m_graphQLClient);
    forgetShared(m_refreshCoordinator);
    m_browserAuthFlow.reset();
    m_graphQLClient.reset();
    m_graphQLContext.reset();
    m_refreshCoordinator.reset();
    m_modalPresenter.reset();
    m_appearance.reset();
    m_language.reset();
    m_analytics.reset();
    m_roleState.reset();
    m_parentUnlock.reset();
}

std::unique_ptr<platform::Platform> VeskRuzavMacApp::shutDown(std::unique_ptr<VeskRuzavMacApp> app)
{
    if (!app)
        return nullptr;
    // The platform outlives the services that refer to it: it leaves the app only to be handed back.
    std::unique_ptr<platform::Platform> platform(app->m_platform.release());
    app.reset();
    if (platform)
        platform->singleInstance().close();
    return platform;
}

void VeskRuzavMacApp::buildServices()
{
    auto& platform = *m_platform;
    auto& defaults = platform.standardDefaults();

    // Old saved block lists become sessions before anything reads the sessions.
    migrateLegacyBlockLists(defaults, platform.defaultCenter(), platform.clock());

    m_parentUnlock = std::make_unique<ParentUnlock>();
    ParentUnlock::setShared(m_parentUnlock.get());
    m_roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(platform.keychain()), defaults,
                                                    platform.defaultCenter(), *m_parentUnlock);
    DeviceRoleState::setShared(m_roleState.get());
    m_analytics = std::make_unique<AnalyticsManager>(platform.analytics());
    AnalyticsManager::setShared(m_analytics.get());

    // The account service's road: one refresh at a time, the GraphQL client, the browser sign-in.
    m_refreshCoordinator = std::make_unique<RefreshCoordinator>(platform.keychain(), platform.clock());
    RefreshCoordinator::setShared(m_refreshCoordinator.get());
    m_graphQLContext = std::make_unique<AccountGraphQLContext>(platform.keychain(), defaults, *m_refreshCoordinator,
                                                               m_parentUnlock.get());
    m_graphQLClient = std::make_unique<GraphQLClient>(*m_graphQLContext, platform.clock(), m_analytics.get());
    GraphQLClient::setShared(m_graphQLClient.get());
    m_browserAuthFlow = std::make_unique<BrowserAuthFlow>(platform.clock(), platform.urlOpener());
    BrowserAuthFlow::setShared(m_browserAuthFlow.get());
    connect(m_browserAuthFlow.get(), &BrowserAuthFlow::activationRequested, this, &VeskRuzavMacApp::openMainWindow);
    // A second launch hands its address to this copy.
    connect(&platform.singleInstance(), &platform::SingleInstanceChannel::urlReceived, this,
            [this](const QUrl& url) { handleURL(url); });
    platform.singleInstance().listen();

    // The interface kit's language, appearance and card stack, before any view is loaded.
    m_language = std::make_unique<LanguageManager>(defaults);
    LanguageManager::setShared(m_language.get());
    m_appearance = std::make_unique<ApplicationAppearance>(defaults, false);
    ApplicationAppearance::setShared(m_appearance.get());
    m_modalPresenter = std::make_unique<MacModalPresenter>(
        [roles = m_roleState.get()] { return roles->isParentUnlocked(); });
    MacModalPresenter::setShared(m_modalPresenter.get());

    m_blocking = std::make_unique<BlockingServices>(platform, *m_roleState);
    m_blocking->installShared();
    m_relaunchGuard = std::make_unique<MacRelaunchRuzav>(platform);
    MacRelaunchRuzav::setShared(m_relaunchGuard.get());

    // The account session, restored before the first window and before enforcement starts. Its sign-out
    // roads reach the blocking rules, the relaunch guard, the system DNS configuration and the data wipe.
    m_gracePeriod = std::make_unique<EmergencyGracePeriodManager>(defaults, platform.clock());
    EmergencyGracePeriodManager::setShared(m_gracePeriod.get());
    m_appIcons = std::make_unique<AppIcons>(defaults);
    AppIcons::setShared(m_appIcons.get());
    m_dataWiper = std::make_unique<DataWiper>(DataWiper::Services{
        platform.keychain(), defaults, platform.paths(), platform.mainBundleIdentifier(),
        QCoreApplication::applicationFilePath(), platform.processLauncher(),
        // The sign-out with erase has released the relaunch guard before it wipes.
        [] { QCoreApplication::quit(); },
        {}});
    DataWiper::setShared(m_dataWiper.get());
    VeskIdManager::Services account;
    account.keychain = &platform.keychain();
    account.standardDefaults = &defaults;
    account.clock = &platform.clock();
    account.roleState = m_roleState.get();
    account.parentUnlock = m_parentUnlock.get();
    account.analytics = m_analytics.get();
    account.blockListManager = &m_blocking->blockListManager;
    account.orgPolicy = &m_blocking->orgPolicy;
    account.relaunchRuzav = m_relaunchGuard.get();
    account.dnsSettingsManager = &platform.dnsSettingsManager();
    account.dataWiper = m_dataWiper.get();
    account.gracePeriod = m_gracePeriod.get();
    account.appIcons = m_appIcons.get();
    account.browserAuthFlow = m_browserAuthFlow.get();
    account.refreshCoordinator = m_refreshCoordinator.get();
    account.rootAddress = m_refreshCoordinator->baseURL();
    m_accountManager = std::make_unique<VeskIdManager>(account);
    VeskIdManager::setShared(m_accountManager.get());
    m_accountManager->configure(
        VeskIdConfiguration{std::nullopt, QString::fromLatin1(GraphQLClient::productId), BrowserAuthFlow::redirectScheme(),
                            std::nullopt},
        *m_graphQLClient);
    auto* manager = m_accountManager.get();
    m_graphQLContext->setAccessTokenSource([manager] { return manager->authState().accessToken(); });
    m_refreshCoordinator->setAccessTokenHandler([manager](const QString& token) { manager->sdk()->storeAccessToken(token); });
    m_refreshCoordinator->setDeviceRemovedHandler([manager] { return manager->handleChildDeviceRemoved(); });

    m_shield = std::make_unique<ShieldOverlay>(platform.clock(), defaults, platform.mainBundlePath());
    ShieldOverlay::setShared(m_shield.get());
    m_shield->setBlockRecorder(std::bind_front(&BlockCounts::recordOrgBlock, &m_blocking->blockCounts));

    m_accessibilityPermission = std::make_unique<AccessibilityPermissionManager>(
        platform.accessibility(), defaults, platform.defaultCenter(), platform.clock());
    AccessibilityPermissionManager::setShared(m_accessibilityPermission.get());
    m_accessibilityGuide = std::make_unique<AccessibilityGuidePanel>(
        platform.workspace(), platform.windowList(), platform.clock(), *m_accessibilityPermission,
        platform.mainBundlePath());
    AccessibilityGuidePanel::setShared(m_accessibilityGuide.get());

    m_blockerEngine = std::make_unique<BlockerEngine>(*m_blocking, *m_relaunchGuard, *m_shield);
    BlockerEngine::setShared(m_blockerEngine.get());
    m_blockerEngine->setAccessibilityPermission(
        [permission = m_accessibilityPermission.get()] { return permission->hasPermission(); });
    m_accessibilityPermission->setEngineRefresh([engine = m_blockerEngine.get()] { engine->refresh(); });
    m_browserWatcher = std::make_unique<BrowserWatcher>(platform, *m_blocking, *m_blockerEngine, *m_shield);
    BrowserWatcher::setShared(m_browserWatcher.get());
    m_blockerEngine->setBrowserWatcher(m_browserWatcher.get());

    m_sessionControl = std::make_unique<SessionControl>(platform.defaultCenter(), *m_analytics);
    SessionControl::setShared(m_sessionControl.get());

    m_guardServices = std::make_unique<AppGuardServices>(AppGuardServices{
        platform.clock(), platform.workspace(), platform.workspaceCenter(), platform.defaultCenter(),
        platform.accessibility(), platform.syntheticEvents(), *m_accessibilityPermission, m_blocking->preferences,
        m_blocking->orgPolicy, *m_shield});
    m_telegramGuard = std::make_unique<TelegramSearchRuzav>(*m_guardServices);
    TelegramSearchRuzav::setShared(m_telegramGuard.get());
    m_whatsAppGuard = std::make_unique<WhatsAppUpdatesRuzav>(*m_guardServices);
    WhatsAppUpdatesRuzav::setShared(m_whatsAppGuard.get());
    m_riskyWordGuard = std::make_unique<RiskyWordAppRuzav>(*m_guardServices, m_blocking->riskyWordSettings);
    RiskyWordAppRuzav::setShared(m_riskyWordGuard.get());

    // Safe Internet: the resolver list is seeded once, then the status, the monitor, the system-settings
    // guard and the organisation's DNS level. The organisation's status report is not wired until
    // organisation sync exists.
    ResolverStore(defaults, platform.clock()).seedPresets();
    const auto strictRule = [this, &platform] {
        return SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), m_blocking->orgPolicy, m_blocking->preferences);
    };
    m_safeInternetStatus = std::make_unique<SafeInternetStatus>(platform.clock(), defaults, platform.dnsSettingsManager(),
                                                                platform.defaultCenter());
    SafeInternetStatus::setShared(m_safeInternetStatus.get());
    m_safeInternetMonitor = std::make_unique<SafeInternetMonitor>(
        platform.clock(), defaults, platform.keychain(), platform.dnsSettingsManager(),
        SafeInternetHealthProbes(m_nameLookup ? m_nameLookup : platform.nameLookup(),
                                 m_safeInternetEndpoints),
        strictRule(), platform.networkPaths().createMonitor(), platform.analytics());
    SafeInternetMonitor::setShared(m_safeInternetMonitor.get());
    m_systemSettingsGuard = std::make_unique<SystemSettingsRuzav>(
        platform.clock(), platform.workspace(), platform.accessibility(), platform.syntheticEvents(),
        platform.workspaceCenter(), platform.defaultCenter(), *m_roleState, DeviceRoleStore(platform.keychain()),
        strictRule(), *m_accessibilityPermission, *m_shield, Bundle::atPath(platform.mainBundlePath()).displayName(),
        [](const QString& key) { return appLocalized(key); });
    SystemSettingsRuzav::setShared(m_systemSettingsGuard.get());
    m_orgDnsLevel = std::make_unique<OrgDnsLevelApplier>(defaults, platform.clock(), platform.dnsSettingsManager(),
                                                         [roles = m_roleState.get()] { return roles->role(); });

    auto* status = m_safeInternetStatus.get();
    auto* monitor = m_safeInternetMonitor.get();
    auto* settingsGuard = m_systemSettingsGuard.get();
    status->setPauseSource([monitor] { return monitor->isPaused(); });
    status->setGuardEvaluation([settingsGuard] { settingsGuard->evaluate(); });
    monitor->setStatusRefresh([status] { status->refresh(); });
    settingsGuard->setProfileEnabledSource([status] { return status->profileEnabled(); });
}

bool VeskRuzavMacApp::start()
{
    buildServices();
    m_language->applyLanguage();
    AppAppearance::apply();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->setInitialProperties({{QStringLiteral("browserAuthFlow"), QVariant::fromValue<QObject*>(m_browserAuthFlow.get())},
                                    {QStringLiteral("languageManager"), QVariant::fromValue<QObject*>(m_language.get())}});
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    m_mainWindow = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_mainWindow)
        return false;
    connect(m_mainWindow, SIGNAL(quitRequested()), QCoreApplication::instance(), SLOT(quit()));

    m_tray = std::make_unique<TrayIcon>([this] { openMainWindow(); });

    m_blockerEngine->start();
    m_telegramGuard->start();
    m_whatsAppGuard->start();
    m_riskyWordGuard->start();
    m_safeInternetStatus->start();
    m_systemSettingsGuard->start();
    m_safeInternetMonitor->start();
    startAccountSession();
    return true;
}

void VeskRuzavMacApp::startAccountSession()
{
    [](QPointer<VeskIdManager> manager) -> QCoro::Task<void> {
        try {
            co_await manager->sdk()->initializeProfile();
        } catch (...) {
            // The client has logged it; the session stays as restored.
            co_return;
        }
        if (manager)
            manager->syncFCMToken(std::nullopt, false);
    }(m_accountManager.get());
}

bool VeskRuzavMacApp::handleURL(const QUrl& url)
{
    return m_browserAuthFlow && m_browserAuthFlow->handleCallback(url);
}

void VeskRuzavMacApp::didReceiveRegistrationToken(const QString& token)
{
    m_platform->standardDefaults().set(QString::fromLatin1(VeskIdManager::fcmTokenKey), token);
    if (m_accountManager)
        m_accountManager->syncFCMToken(token, false);
}

void VeskRuzavMacApp::openMainWindow()
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->windowState() & Qt::WindowMinimized)
        m_mainWindow->showNormal();
    else
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->requestActivate();
}
