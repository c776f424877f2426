#include "app/VeskRuzavMacApp.h"

#include "account/AccountServices.h"
#include "account/BrowserSignIn.h"
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "app/PushDestination.h"
#include "app/PushNavigationRouter.h"
#include "app/NotificationManager.h"
#include "app/RemoteConfigManager.h"
#include "backend/OnboardingAnalytics.h"
#include "onboarding/DeviceRoleChooserModel.h"
#include "onboarding/FamilyChildLoginFormModel.h"
#include "onboarding/FleetEnrollFormModel.h"
#include "onboarding/IntroStepEnvironment.h"
#include "onboarding/OnboardingServices.h"
#include "onboarding/RoleChangeGuard.h"
#include "onboarding/SignInRoleSheetModel.h"
#include "onboarding/OnboardingStep.h"
#include "onboarding/SafeInternetStepModel.h"
#include "onboarding/UninstallProtectionStepModel.h"
#include "prayer/AdhanSoundPlayer.h"
#include "prayer/PrayerServices.h"
#include "habits/HabitServices.h"
#include "profile/ProfileServices.h"
#include "managed/ManagedDeviceAPI.h"
#include "parental/ParentalServices.h"
#include "ui-kit/Bundle.h"
#include "ui-kit/LanguageEnum.h"
#include "app/ShellServices.h"
#include "block-editor/BlockEditorServices.h"
#include "blocker-home/BlockerHomeServices.h"
#include "mindful-pause/MindfulPauseServices.h"
#include "home/ChildRestrictionWriters.h"
#include "home/HomeServices.h"
#include "reports/ReportsServices.h"
#include "parental-child/ChildServices.h"
#include "parental-child/ChildPairingClient.h"
#include "parental-child/ChildPairingSeed.h"
#include "parental-child/LockPinEntryModel.h"
#include "account/SessionHandOver.h"
#include "organisation/OrganisationServices.h"
#include "organisation/OrgCheckIn.h"
#include "organisation/OrgRestrictionCache.h"
#include "account/DeviceIdManager.h"
#include "account/OrgSyncService.h"
#include "account/OrgCheckInLink.h"
#include "backend/AccountServiceAddress.h"
#include "organisation/OrgEnrollClient.h"
#include "protection/UninstallProtectionManager.h"
#include "protection/UninstallProtectionScreens.h"
#include "platform/UserNotifications.h"
#include "backend/GraphQLClient.h"
#include "backend/RestrictionRepository.h"
#include "backend/AnalyticsSetup.h"
#include "app/SingleInstanceRuzav.h"
#include "app/AppMessageDelegate.h"
#include "app/AppUpdater.h"
#include "app/UpdateCheckReport.h"
#include "app/ApplicationsFolderInstaller.h"
#include "app/RootViewModel.h"
#include "lock/EmergencyPassManager.h"
#include "lock/EmergencyQuitController.h"
#include "lock/LockServices.h"
#include "lock/PinGate.h"
#include "platform/CodeSignature.h"
#include "platform/PushChannel.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/LegacyBlockListMigration.h"
#include "protection/MacRelaunchRuzav.h"
#include "protection/ProtectionServices.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetServices.h"
#include "safe-internet/SafeInternetStatus.h"
#include "safe-internet/SystemSettingsRuzav.h"
#include "session/DataWiper.h"
#include "websites/WebsitesServices.h"
#include "session/SessionServices.h"
#include "session/VeskIdManager.h"
#include "ui-kit/UiKitServices.h"
#include "ui-kit/LanguageManager.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/ShieldOverlay.h"
#include "watchers/WatcherServices.h"
#include "web-pages/WatcherPageServing.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <unistd.h>

VeskRuzavMacApp::VeskRuzavMacApp(std::unique_ptr<platform::Platform> platform, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

VeskRuzavMacApp::~VeskRuzavMacApp()
{
    // The scene first (it may read the services), then the areas in reverse order of building.
    m_engine.reset();
    m_quitPolicy.reset();
    if (m_session && m_session->dataWiper)
        m_session->dataWiper->setEraseKeptData({});
    m_prayer.reset();
    m_habits.reset();
    m_adhanSounds.reset();
    m_singleInstance.reset();
    m_home.reset();
    m_parental.reset();
    m_managedDevices.reset();
    m_profile.reset();
    OnboardingServices::uninstall();
    IntroStepEnvironment::setShared(std::nullopt);
    SafeInternetStepModel::setSharedEnvironment(std::nullopt);
    UninstallProtectionStepModel::setSharedEnvironment(std::nullopt);
    if (OnboardingAnalytics::shared() == m_onboardingFunnel.get())
        OnboardingAnalytics::setShared(nullptr);
    m_onboardingFunnel.reset();
    m_shell.reset();
    if (m_protection && m_protection->uninstallProtection)
        m_protection->uninstallProtection->setRestrictionFeatureIds({});
    if (m_safeInternet)
        m_safeInternet->setStatusReport([](bool) {});
    if (m_watchers)
        m_watchers->accessibilityPermission->setStatusReport({});
    LockPinEntryModel::setSharedEnvironment(std::nullopt);
    DeviceRoleChooserModel::setSharedEnvironment(std::nullopt);
    FamilyChildLoginFormModel::setSharedEnvironment(std::nullopt);
    FleetEnrollFormModel::setSharedEnvironment(std::nullopt);
    SignInRoleSheetModel::setSharedEnvironment(std::nullopt);
    m_roleGuard.reset();
    m_pairingSeed.reset();
    m_handOver.reset();
    m_organisation.reset();
    m_deviceIds.reset();
    m_orgRecords.reset();
    m_reports.reset();
    m_safeInternet.reset();
    m_blockerHome.reset();
    m_blockEditor.reset();
    if (m_session && m_session->dataWiper)
        m_session->dataWiper->setEraseKeptData({});
    m_mindfulPause.reset();
    if (m_child)
        m_child->uninstallShared();
    m_child.reset();
    if (RestrictionRepository::shared() == m_restrictions.get())
        RestrictionRepository::setShared(nullptr);
    m_restrictions.reset();
    m_lock.reset();
    m_watchers.reset();
    m_session.reset();
    m_protection.reset();
    m_blocking.reset();
    if (m_platform)
        m_platform->singleInstance().close();
    m_websites.reset();
    m_uiKit.reset();
    m_account.reset();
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

BlockerEngine& VeskRuzavMacApp::engine() { return *m_watchers->engine; }
SessionControl& VeskRuzavMacApp::sessionControl() { return *m_watchers->sessionControl; }
SafeInternetMonitor& VeskRuzavMacApp::safeInternetMonitor() { return *m_safeInternet->monitor; }
SafeInternetStatus& VeskRuzavMacApp::safeInternetStatus() { return *m_safeInternet->status; }
DeviceRoleState& VeskRuzavMacApp::roleState() { return *m_account->roleState; }
VeskIdManager& VeskRuzavMacApp::accountManager() { return *m_session->accountManager; }
AccessibilityPermissionManager& VeskRuzavMacApp::accessibilityPermission()
{
    return *m_watchers->accessibilityPermission;
}

void VeskRuzavMacApp::buildServices()
{
    auto& platform = *m_platform;
    auto& defaults = platform.standardDefaults();

    // Old saved block lists become sessions before anything reads the sessions.
    migrateLegacyBlockLists(defaults, platform.defaultCenter(), platform.clock());

    m_account = std::make_unique<AccountServices>(platform);
    m_account->installShared();
    connect(m_account->browserAuthFlow.get(), &BrowserAuthFlow::activationRequested, this,
            &VeskRuzavMacApp::openMainWindow);

    // The interface kit's language, appearance and card stack, before any view is loaded.
    m_uiKit = std::make_unique<UiKitServices>(defaults, [roles = m_account->roleState.get()] {
        return roles->isParentUnlocked();
    });
    m_uiKit->installShared();
    // Website icons for every screen that lists sites.
    m_websites = std::make_unique<WebsitesServices>(platform);
    m_websites->installShared();

    m_blocking = std::make_unique<BlockingServices>(platform, *m_account->roleState);
    m_blocking->installShared();
    m_protection = std::make_unique<ProtectionServices>(platform, m_realRelaunchHelper);
    m_protection->installShared();
    m_session = std::make_unique<SessionServices>(platform, *m_account, *m_blocking, *m_protection,
                                                  [this] { requestQuit(QuitReason::request); });
    m_session->installShared();
    m_watchers = std::make_unique<WatcherServices>(platform, *m_blocking, *m_protection->relaunchGuard,
                                                   *m_account->analytics);
    m_watchers->installShared();
    // The shield and pause pages served on loopback; the shield page is the watcher's default address.
    serveWatcherPages(platform, *m_watchers->browserWatcher);
    m_lock = std::make_unique<LockServices>(
        platform, LockServices::Needs{*m_blocking, *m_watchers->engine, *m_watchers->sessionControl,
                                      *m_protection->relaunchGuard,
                                      [&platform] {
                                          return DeviceRoleStore(platform.keychain()).current() == DeviceRole::personal;
                                      },
                                      [this] { requestQuit(QuitReason::request); }});
    m_lock->installShared();
    // The child's side of parental control: the parent's restrictions on a family child's Mac, and the
    // writes a parent's unlock allows here.
    m_restrictions = std::make_unique<RestrictionRepository>(*m_account->graphQLClient);
    RestrictionRepository::setShared(m_restrictions.get());
    m_child = std::make_unique<ChildServices>(
        platform, *m_account->roleState, m_blocking->childBlocker, *m_restrictions,
        [](std::optional<QString> text) {
            if (ParentUnlock* unlock = ParentUnlock::shared())
                unlock->setLastError(std::move(text));
        },
        [apps = &m_blocking->installedApps] { return apps->all(); });
    m_child->installShared();
    ChildFeatureSwitches* switches = &m_child->switches;
    MindfulPauseServices::ChildWrites childWrites;
    childWrites.syncMindfulPause = [switches](const QString& key, bool add) {
        ChildFeatureSwitches::deliver(switches->syncMindfulPause(add, key), {});
    };
    childWrites.setMindfulPause = [switches](bool, int graceSeconds, std::function<void(bool)> done) {
        ChildFeatureSwitches::deliver(switches->setMindfulPause(graceSeconds), std::move(done));
    };
    m_mindfulPause = std::make_unique<MindfulPauseServices>(platform, *m_blocking, *m_account->roleState, *m_watchers,
                                                            std::move(childWrites));
    m_mindfulPause->installShared();
    m_session->dataWiper->setEraseKeptData([pause = m_mindfulPause.get()] { pause->eraseKeptData(); });
    m_blockEditor = std::make_unique<BlockEditorServices>(platform, *m_blocking, *m_account->roleState,
                                                          *m_lock->pins, *m_watchers->sessionControl,
                                                          *m_account->analytics);
    m_blockEditor->installShared();
    m_blockerHome = std::make_unique<BlockerHomeServices>(platform, *m_blocking, *m_watchers, *m_blockEditor,
                                                          *m_account->roleState, *m_account->analytics);
    m_blockerHome->installShared();
    m_safeInternet = std::make_unique<SafeInternetServices>(platform, *m_blocking, *m_account->roleState,
                                                            *m_watchers->accessibilityPermission, *m_watchers->shield,
                                                            m_nameLookup, m_safeInternetEndpoints);
    m_safeInternet->installShared();
    m_reports = std::make_unique<ReportsServices>(platform, *m_blocking, *m_watchers);

    // Organisation sync: the check-in cycle of a managed Mac, the restrictions it applies (here and, on a
    // child's Mac, through the child side), its status reports and the site requests of a fleet Mac.
    m_orgRecords = std::make_unique<OrgSyncService>(platform.keychain(), defaults);
    m_deviceIds = std::make_unique<DeviceIdManager>(platform.keychain(), defaults);
    OrganisationServices::Collaborators organisation{
        *m_account->graphQLClient, *m_orgRecords, *m_watchers->engine,
        [this] {
            // The shell's notification centre is built after this area.
            return m_shell && m_shell->notifications ? m_shell->notifications->authorizationStatus()
                                                     : platform::NotificationAuthorization::notDetermined;
        },
        OrganisationServices::applicationHooks(platform, *m_account->refreshCoordinator, *m_deviceIds,
                                               *m_safeInternet->orgDnsLevel, *m_watchers->accessibilityPermission,
                                               [this] { m_session->accountManager->handleFleetDeviceRevoked(); })};
    organisation.browserWatcher = m_watchers->browserWatcher.get();
    m_organisation = std::make_unique<OrganisationServices>(platform, *m_blocking, std::move(organisation));
    m_organisation->installShared();
    m_organisation->restrictionCache->setChildApply(m_child->childApply());
    m_protection->uninstallProtection->setRestrictionFeatureIds(
        [cache = m_organisation->restrictionCache.get()] { return cache->restrictionFeatureIds(); });
    // Permission and Safe Internet changes are reported to the organisation (or the parent) at once.
    const auto reportStatus = [](bool forced) {
        if (OrgCheckInLink* link = OrgCheckInLink::shared())
            link->reportStatus(forced);
    };
    m_safeInternet->setStatusReport(reportStatus);
    m_watchers->accessibilityPermission->setStatusReport(reportStatus);

    // A redeemed enrolment or an approved pairing becomes this Mac's session; a paired child's Mac is then
    // seeded once under the parent's unlock. The lock-PIN prompts check the PIN with a pairing client.
    m_handOver = std::make_unique<SessionHandOver>(SessionHandOver::Services{
        platform.keychain(), defaults, platform.clock(), *m_account->roleState, m_account->refreshCoordinator.get(),
        [this](const QString& token) {
            m_session->accountManager->sdk()->storeAccessToken(token);
            // A Mac that has just become managed checks in at once, and then on the forced timer.
            OrgCheckIn& checkIn = *m_organisation->checkIn;
            if (!checkIn.hasTimer()) {
                checkIn.start();
            } else {
                checkIn.armTimer(true);
                checkIn.requestForcedTick();
            }
        }});
    const auto makePairingClient = [&clock = platform.clock()] { return std::make_unique<ChildPairingClient>(clock); };
    m_pairingSeed = std::make_unique<ChildPairingSeed>(ChildPairingSeed::Services{
        makePairingClient, *m_account->parentUnlock, *m_account->roleState, defaults,
        [switches](QStringList deviceIds) { return switches->ensureUninstallPrevention(std::move(deviceIds)); }});
    LockPinEntryModel::setSharedEnvironment(LockPinEntryModel::Environment{
        &defaults, &platform.keychain(), makePairingClient, m_account->parentUnlock.get()});

    // The role chooser and the pairing and enrolment forms of the first run and of the sign-in card. A
    // child's or an organisation's Mac keeps its role unless the parent or the organisation releases it.
    m_roleGuard = std::make_unique<RoleChangeGuard>(RoleChangeGuard::forApplication(
        platform.keychain(), *m_account->roleState, m_protection->uninstallProtection.get()));
    const auto deviceId = [ids = m_deviceIds.get()] { return ids->deviceId(); };
    DeviceRoleChooserModel::setSharedEnvironment(
        DeviceRoleChooserModel::Environment{*m_roleGuard, m_account->roleState.get()});
    FamilyChildLoginFormModel::Environment pairingForm;
    pairingForm.accountManager = m_session->accountManager.get();
    pairingForm.handOver = m_handOver.get();
    pairingForm.makeClient = makePairingClient;
    pairingForm.deviceId = deviceId;
    pairingForm.seed = [seed = m_pairingSeed.get()](QString id, QString credential, QString pin) {
        return seed->seedAfterPairing(std::move(id), std::move(credential), std::move(pin));
    };
    pairingForm.forcedCheckIn = [] {
        if (OrgCheckInLink* link = OrgCheckInLink::shared())
            link->requestForcedTick();
    };
    pairingForm.serviceRoot = AccountServiceAddress::root();
    pairingForm.guard = m_roleGuard.get();
    FamilyChildLoginFormModel::setSharedEnvironment(std::move(pairingForm));
    FleetEnrollFormModel::Environment enrolForm;
    enrolForm.accountManager = m_session->accountManager.get();
    enrolForm.handOver = m_handOver.get();
    enrolForm.makeClient = [&clock = platform.clock()] { return std::make_unique<OrgEnrollClient>(clock); };
    enrolForm.deviceId = deviceId;
    enrolForm.guard = m_roleGuard.get();
    FleetEnrollFormModel::setSharedEnvironment(std::move(enrolForm));
    SignInRoleSheetModel::setSharedEnvironment(SignInRoleSheetModel::Environment{
        [manager = m_session->accountManager.get()] { return manager->login(); },
        [manager = m_session->accountManager.get()] { return manager->isAuthenticated(); }, m_roleGuard.get()});

    m_shell = std::make_unique<ShellServices>(
        platform,
        ShellServices::Areas{*m_account, *m_uiKit, *m_blocking, *m_protection, *m_lock, *m_session, *m_watchers,
                             *m_mindfulPause, *m_safeInternet},
        [this](QuitReason reason) { requestQuit(reason); }, [this] { openMainWindow(); });
    m_shell->installShared();
    // The home screen reads the shell's notification centre and remote support number.
    m_home = std::make_unique<HomeServices>(
        platform, HomeServices::Needs{*m_blocking, *m_lock, *m_blockEditor, *m_blockerHome, *m_mindfulPause,
                                      *m_safeInternet, *m_account->roleState, m_shell->notifications.get(),
                                      [remote = m_shell->remoteConfig.get()] { return remote->whatsAppSupportURL(); }});
    // The guard screens' writes of the parent's restrictions go through the child side.
    m_home->childWriters.setRuzav = [switches](const QString& featureId, bool enabled,
                                               ChildRestrictionWriters::Done done) {
        ChildFeatureSwitches::deliver(switches->setRuzav(featureId, enabled), std::move(done));
    };
    m_home->childWriters.setRiskyWordBlock = [switches](RiskyWords::List level, bool enabled,
                                                        ChildRestrictionWriters::Done done) {
        ChildFeatureSwitches::deliver(switches->setRiskyWordBlock(level, enabled), std::move(done));
    };
    m_home->childWriters.setCustomRiskyWords = [switches](std::function<QSet<QString>(QSet<QString>)> transform,
                                                          ChildRestrictionWriters::Done done) {
        ChildFeatureSwitches::deliver(switches->setCustomRiskyWords(std::move(transform)), std::move(done));
    };
    m_shell->protectionScreens->switchChildFeature = [switches](const QString& featureId, bool enabled,
                                                                std::function<void(bool)> done) {
        ChildFeatureSwitches::deliver(switches->setRuzav(featureId, enabled), std::move(done));
    };

    // The first run: its funnel over the standard defaults and what its steps reach.
    m_onboardingFunnel = std::make_unique<OnboardingAnalytics>(
        defaults, platform.defaultCenter(), *m_account->analytics,
        OnboardingAnalytics::Context{onboarding_step::allRawValues(), LanguageEnum::systemDefaultCode(),
                                     RemoteConfigManager::shortVersionOf(Bundle::atPath(platform.mainBundlePath()).infoDictionary()),
                                     [remote = m_shell->remoteConfig.get()] { return remote->isUnderReview(); }});
    OnboardingAnalytics::setShared(m_onboardingFunnel.get());
    m_onboarding.platform = &platform;
    m_onboarding.notifications = m_shell->notifications.get();
    m_onboarding.funnel = m_onboardingFunnel.get();
    m_onboarding.analytics = m_account->analytics.get();
    m_onboarding.roleState = m_account->roleState.get();
    m_onboarding.account = m_session->accountManager.get();
    m_onboarding.engine = m_watchers->engine.get();
    m_onboarding.protection = m_protection->uninstallProtection.get();
    m_onboarding.accessibility = m_watchers->accessibilityPermission.get();
    m_onboarding.guide = m_watchers->accessibilityGuide.get();
    m_onboarding.preferences = &m_blocking->preferences;
    m_onboarding.notificationAuthorizationAnswered = [manager = m_shell->notificationManager.get()](bool granted) {
        manager->handleAuthorizationResponse(granted, {});
    };
    // The role step keeps a child's or an organisation's Mac in its role unless it is released.
    m_onboarding.mayChangeRole = [guard = m_roleGuard.get()](DeviceRole chosen) { return guard->allows(chosen); };
    m_onboarding.install();
    IntroStepEnvironment::setShared(IntroStepEnvironment{&defaults, LanguageManager::shared(), m_onboardingFunnel.get(),
                                                         m_account->analytics.get(), &platform.clock()});
    // The Safe Internet step installs the system DNS configuration under the same strict rule as the home
    // screen, and follows the remote review flag; the uninstall-protection step arms the shared manager.
    SafeInternetStepEnvironment safeInternetStep = SafeInternetStepEnvironment::over(
        platform, *m_session->accountManager,
        SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), m_blocking->orgPolicy, m_blocking->preferences),
        m_lock->pins.get());
    safeInternetStep.isUnderReview = [remote = m_shell->remoteConfig.get()] { return remote->isUnderReview(); };
    safeInternetStep.observeReview = [remote = m_shell->remoteConfig.get()](QObject* receiver,
                                                                            std::function<void()> changed) {
        QObject::connect(remote, &RemoteConfigManager::isUnderReviewChanged, receiver, std::move(changed));
    };
    SafeInternetStepModel::setSharedEnvironment(std::move(safeInternetStep));
    UninstallProtectionStepModel::setSharedEnvironment(
        UninstallProtectionStepModel::Environment{m_protection->uninstallProtection.get(), &platform.clock()});

    // The profile tab: its items and their actions, the account deletion page and the referral programme.
    m_profile = std::make_unique<ProfileServices>(ProfileServices::Reach{
        platform, *m_session->accountManager, *m_account->roleState, m_blocking->orgPolicy,
        *m_account->graphQLClient, m_protection->uninstallProtection.get(), m_lock->pins.get(),
        m_account->analytics.get()});

    // The Parental tab of a parent's Mac: the children's devices and their protections on the account
    // service, the device details and the family web pages; and the managed phones on the managed-devices
    // service, called with the account's token after the session's due refresh.
    m_managedDevices = std::make_unique<ManagedDeviceAPI>(
        platform.clock(), ManagedDeviceAPI::tokenFrom(*m_session->accountManager, m_account->refreshCoordinator.get(),
                                                      platform.clock()));
    m_parental = std::make_unique<ParentalServices>(ParentalServices::Reach{
        platform, *m_session->accountManager, *m_account->graphQLClient, *m_restrictions,
        m_account->browserAuthFlow.get(),
        // The service's time where its answers give one, else the time the emergency roads trust.
        [graphQL = m_account->graphQLClient.get(), floor = m_lock->clockFloor.get()] {
            if (const std::optional<QDateTime> served = graphQL->serviceNow())
                return *served;
            return floor->trustedNow();
        },
        m_managedDevices.get()});

    // Prayer times: the place and the calculation settings shared with the widget, the city search, the
    // Hijri month feed and the reminders with their adhans, posted to the shell's notification centre.
    if (!m_adhanSounds)
        m_adhanSounds = std::make_unique<AdhanSoundPlayer>();
    m_prayer = std::make_unique<PrayerServices>(
        PrayerServices::Reach{platform, *m_shell->notifications, {}, nullptr, {}, {}, {}, m_adhanSounds.get(), {}});
    // Habits: the habit store in the application's own folder, the morning and evening reminders on the
    // shell's notification centre, and the environment of the habit screens and the home card.
    m_habits = std::make_unique<HabitServices>(HabitServices::Reach{platform, m_shell->notifications.get(), {}, nullptr});
    m_session->dataWiper->setEraseKeptData(
        [pause = m_mindfulPause.get(), prayer = m_prayer.get(), habits = m_habits.get()] {
            pause->eraseKeptData();
            prayer->eraseKeptData();
            habits->eraseKeptData();
        });

    auto* guard = m_protection->relaunchGuard.get();
    auto* monitor = m_safeInternet->monitor.get();
    m_quitPolicy = std::make_unique<QuitPolicy>(QuitPolicy::Hooks{
        [guard] { return guard->sessionActive(); },
        [guard] { return guard->allowsQuit(); },
        [updater = m_shell->updater.get()] { return updater->isQuitFromUpdater(); },
        [this] { return m_emergencyQuit ? m_emergencyQuit() : m_lock->emergencyQuit->requestQuit(); },
        [monitor](std::function<void()> reply) { return monitor->prepareForQuit(std::move(reply)); },
    });
}

QObject* VeskRuzavMacApp::sceneObject(const QString& objectName) const
{
    if (!m_engine)
        return nullptr;
    for (QObject* root : m_engine->rootObjects()) {
        if (root->objectName() == objectName)
            return root;
        if (QObject* found = root->findChild<QObject*>(objectName))
            return found;
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            if (QObject* found = window->contentItem()->findChild<QObject*>(objectName))
                return found;
        }
    }
    return nullptr;
}

bool VeskRuzavMacApp::loadScene()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->setInitialProperties(
        {{QStringLiteral("browserAuthFlow"), QVariant::fromValue<QObject*>(m_account->browserAuthFlow.get())},
         {QStringLiteral("languageManager"), QVariant::fromValue<QObject*>(m_uiKit->language.get())},
         {QStringLiteral("rootViewModel"), QVariant::fromValue<QObject*>(m_shell->rootView.get())},
         {QStringLiteral("pinGate"), QVariant::fromValue<QObject*>(m_lock->gate.get())},
         {QStringLiteral("updateReport"), QVariant::fromValue<QObject*>(m_shell->updateReport.get())}});
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    m_mainWindow = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_mainWindow)
        return false;
    // The window's quit shortcut is a request like any other.
    connect(m_mainWindow, SIGNAL(quitRequested()), this, SLOT(requestQuitFromWindow()));
    m_shell->rootView->setHideApplication([window = m_mainWindow] {
        if (window)
            window->hide();
    });
    m_shell->showScene(*m_engine, m_mainWindow);
    m_organisation->showScene(*m_engine);
    m_prayer->showScene(*m_engine);
    m_lock->showScene();
    return true;
}

bool VeskRuzavMacApp::start()
{
    // The checks that may end this copy come before any area is built or the window shown.
    if (!ensureRightCopy())
        return false;
    buildServices();
    m_uiKit->apply();
    if (!loadScene())
        return false;
    followApplicationState();
    launch();
    startAccountSession();
    return true;
}

bool VeskRuzavMacApp::ensureRightCopy()
{
    auto& platform = *m_platform;
    // The install location first. Nothing is built yet, so a copy that hands over to the installed one
    // releases a relaunch guard of its own: the same stored flag and helper the protection area's guard
    // keeps, and nothing else has armed them in this process.
    if (m_installCheck) {
        RelaunchHelperTools tools;
        const std::unique_ptr<MacRelaunchRuzav> guard = makeRelaunchGuard(platform, m_realRelaunchHelper, tools);
        ApplicationsFolderInstaller::Hooks hooks;
        if (m_processExit)
            hooks.exitProcess = [this](int) { m_processExit(); };
        hooks.enterDesktop = [this](const QString& bundle, QString* error) { return m_desktop->install(bundle, error); };
        ApplicationsFolderInstaller installer(platform, guard.get(), platform::builtInSigningPublicKey(), std::move(hooks));
        if (installer.ensureInstalled() != ApplicationsFolderInstaller::Outcome::mayRun)
            return false;
    }
    // Then the single instance: the copy that survives takes over the channel through which later
    // launches hand over their addresses.
    m_singleInstance = std::make_unique<SingleInstanceRuzav>(platform.runningCopies(), platform.clock(), [this] {
        if (m_processExit) {
            m_processExit();
            return;
        }
        std::fflush(nullptr);
        ::_exit(0);
    });
    // As written by the second launch, as a launch argument is taken.
    connect(&platform.singleInstance(), &platform::SingleInstanceChannel::linkReceived, this,
            [this](const QString& link) { handleLink(link); });
    return m_singleInstance->ensureSingleInstance(platform.singleInstance());
}

void VeskRuzavMacApp::launch()
{
    auto& platform = *m_platform;
    auto& shell = *m_shell;
    shell.updater->start();
    shell.updater->setAutomaticallyDownloadsUpdates(false);
    shell.updater->clearStaleOffer();
    shell.updater->scheduleEnforcement();
    connect(this, &VeskRuzavMacApp::willTerminate, shell.updater.get(), &AppUpdater::applicationWillTerminate);
    // Old saved block lists were migrated before the services were built.
    m_safeInternet->status->start();
    m_lock->emergencyQuit->restoreAtLaunch();
    m_lock->pass->refresh();
    // The erase chord is heard from the scene on (ShellServices::showScene).
    shell.remoteConfig->start();
    // Prayer times: the saved place re-stamped with the interface language, the month feed, then the
    // reminders re-planned and their set-up offered once a place is named.
    m_prayer->launch();
    // A managed Mac with a session checks in from now on (nothing on a personal Mac).
    m_organisation->checkIn->start();
    shell.pushChannel->registerForMessages();
    AnalyticsSetup::configure(platform.productAnalytics(), platform.standardDefaults());

    // Enforcement last.
    m_watchers->startEngine();
    m_mindfulPause->startEngine();
    m_safeInternet->settingsGuard->start();
    m_safeInternet->monitor->start();
    m_watchers->startGuards();
    platform.standardDefaults().remove(QString::fromLatin1(legacyShieldsKey));
}

void VeskRuzavMacApp::followApplicationState()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // The application's became-active and resigned-active notices, as the system would post them.
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        auto& center = m_platform->defaultCenter();
        if (state == Qt::ApplicationActive) {
            center.post(QString::fromLatin1(platform::application_notification::willBecomeActive));
            center.post(QString::fromLatin1(platform::application_notification::didBecomeActive));
        }
        else if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden)
            center.post(QString::fromLatin1(platform::application_notification::didResignActive));
    });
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
    }(m_session->accountManager.get());
}

TerminateReply VeskRuzavMacApp::requestQuit(QuitReason reason)
{
    if (m_quitting)
        return TerminateReply::later;
    // The policy's go-ahead may come before it has answered (nothing to wait for) or later.
    struct Pending {
        bool answered = false;
        bool proceeded = false;
    };
    auto pending = std::make_shared<Pending>();
    QPointer<VeskRuzavMacApp> self(this);
    const TerminateReply reply = m_quitPolicy->shouldTerminate(reason, [self, pending] {
        pending->proceeded = true;
        if (pending->answered && self)
            self->finishQuit();
    });
    pending->answered = true;
    if (reply == TerminateReply::cancel)
        return reply;
    m_quitting = true;
    if (reply == TerminateReply::now || pending->proceeded)
        finishQuit();
    return reply;
}

void VeskRuzavMacApp::finishQuit()
{
    m_quitting = true;
    emit willTerminate();
    m_platform->defaultCenter().post(QString::fromLatin1(platform::application_notification::willTerminate));
    if (m_eventLoopExit)
        m_eventLoopExit();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void VeskRuzavMacApp::requestQuitFromWindow() { requestQuit(QuitReason::request); }

bool VeskRuzavMacApp::handleURL(const QUrl& url)
{
    return m_shell && m_shell->rootView->handleURL(url);
}

bool VeskRuzavMacApp::handleLink(const QString& link)
{
    return m_shell && m_shell->rootView->handleLink(link);
}

void VeskRuzavMacApp::didReceiveRegistrationToken(const QString& token)
{
    // The push channel hands it to the message delegate, which keeps and sends it.
    if (m_shell)
        m_shell->pushChannel->setRegistrationToken(token);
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
