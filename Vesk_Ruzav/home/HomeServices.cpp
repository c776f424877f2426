/*
 * Connects the home area's models to the platform and to the services of other areas by filling an
 * environment for each and installing it statically. The PIN gate and the sessions overlay are
 * built first, because some environments hold raw pointers to them. Most entries are pointers, or
 * functions that ask a service when called, so the platform and the services behind the needs have
 * to outlive this object. Destruction puts empty environments back before the owned members go.
 */
#include "home/HomeServices.h"

#include "home/GuardEditorEnvironment.h"
#include "home/HomeHowToActivateModel.h"
#include "home/HomeModel.h"
#include "home/HomeSheetsEnvironment.h"
#include "home/RiskyWordEditorModel.h"
#include "home/VpnAllowedAppsEditorModel.h"
#include "home/RuzavCatalog.h"
#include "home/SafeInternetStatusCardModel.h"

#include "account/DeviceRoleStore.h"
#include "block-editor/BlockEditorServices.h"
#include "blocker-home/ActiveSessionsOverlayModel.h"
#include "blocker-home/BlockerHomeServices.h"
#include "lock/EmergencyPassManager.h"
#include "lock/PinCodeManager.h"
#include "lock/PinSectionModel.h"
#include "mindful-pause/MindfulPauseHomeCardModel.h"
#include "mindful-pause/MindfulPauseServices.h"
#include "safe-internet/ProtectionScreens.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "lock/PinGate.h"
#include "blocking/BlockingServices.h"
#include "lock/LockServices.h"
#include "safe-internet/SafeInternetServices.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "ui-kit/Bundle.h"

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

// The needs arrive by value, but apart from the support address function they are references and a
// plain pointer, so nothing else changes owner. The sessions and the Safe Internet monitor are
// dereferenced during construction and must already exist.
HomeServices::HomeServices(platform::Platform& platform, Needs needs)
    : editorGate(std::make_unique<PinGate>(needs.lock.pins.get()))
    , sessionsOverlay(std::make_unique<ActiveSessionsOverlayModel>(*needs.blockerHome.sessions, platform.clock()))
{
    // These local names end with the constructor, yet a lambda that captures one by reference
    // refers to the service itself, so the stored lambdas stay valid for as long as the service
    // lives.
    BlockingServices& blocking = needs.blocking;
    LockServices& lock = needs.lock;
    BlockEditorServices& editor = needs.editor;
    SafeInternetServices& safeInternet = needs.safeInternet;
    DeviceRoleState& roles = needs.roles;

    RuzavEnvironment guards;
    guards.standardDefaults = &platform.standardDefaults();
    guards.defaultCenter = &platform.defaultCenter();
    guards.preferences = &blocking.preferences;
    guards.orgPolicy = &blocking.orgPolicy;
    guards.rules = &blocking.rules;
    guards.riskyWords = &blocking.riskyWordSettings;
    guards.roleStore = DeviceRoleStore(platform.keychain());
    guards.roleState = &roles;
    guards.analytics = &platform.productAnalytics();
    guards.pins = lock.pins.get();
    // Points into this object, which works because the class can't be copied and its address
    // therefore stays the same until the destructor withdraws the environment.
    guards.childWriters = &childWriters;
    guards.isBlockingActive = [&blocking] { return blocking.blockListManager.isBlockingActive(); };
    RuzavCatalog::setEnvironment(std::move(guards));

    GuardEditorEnvironment editors;
    editors.preferences = &blocking.preferences;
    editors.riskyWords = &blocking.riskyWordSettings;
    editors.roles = &roles;
    editors.pinGate = editorGate.get();
    editors.defaultCenter = &platform.defaultCenter();
    editors.childWriters = &childWriters;
    editors.appInfo = [&blocking](const QString& bundleID) { return blocking.installedApps.info(bundleID); };
    editors.makeAppPicker = editor.makeAppPicker;
    // Builds a catalogue on each call from the environment installed at that moment, so the
    // caption follows the current state and not the one at construction.
    editors.lockCaption = [] { return RuzavCatalog(RuzavCatalog::environment()).ruzavLockCaption(); };
    // Both editors share the same values. The first call copies and only the last one moves; the
    // other way round, the second editor would receive functions that had already been moved away.
    VpnAllowedAppsEditorModel::setEnvironment(editors);
    RiskyWordEditorModel::setEnvironment(std::move(editors));

    SafeInternetStatusCardModel::setEnvironment(
        SafeInternetStatusCardEnvironment::over(*safeInternet.monitor, platform.productAnalytics()));

    // The support address function is moved out of the needs here, so nothing further down may use
    // it.
    HomeSheetsEnvironment::install(
        HomeSheetsEnvironment::fromPlatform(platform, needs.notifications, std::move(needs.whatsAppSupportURL)));

    HomeEnvironment home;
    // Filled by position, so the order has to match the field order of the structure.
    home.dns = {&platform.dnsSettingsManager(), &platform.standardDefaults(), &platform.clock(),
                &platform.productAnalytics(), safeInternet.monitor->probes().endpoints().fallbackURL,
                &platform.dnsConfigurationControl()};
    home.defaultCenter = &platform.defaultCenter();
    home.desktopSettings = &platform.desktopSettingsOpener();
    home.roleState = &roles;
    home.passManager = lock.pass.get();
    // Copies the pointer, since the needs themselves are gone once the constructor returns. The
    // status is asked for on each call, and without a notification centre it reads as not
    // determined.
    home.notificationStatus = [notifications = needs.notifications] {
        return notifications ? notifications->authorizationStatus() : platform::NotificationAuthorization::notDetermined;
    };
    home.bundleIdentifier = platform.mainBundleIdentifier();
    home.pins = lock.pins.get();
    home.strictRule =
        SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), blocking.orgPolicy, blocking.preferences);
    // Each call creates a new model owned by the caller, with a strict rule of its own. The PIN
    // manager is captured as a raw pointer and stays owned by the lock services.
    home.makeLevelSelection = [&platform, &blocking, pins = lock.pins.get()](QList<Resolver> servers,
                                                                              ProtectionLevel level) {
        return std::make_unique<ProtectionLevelSelectionModel>(
            std::move(servers), level,
            SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), blocking.orgPolicy, blocking.preferences),
            pins);
    };
    home.makePinSection = [&platform, pins = lock.pins.get()] {
        // Dereferences the PIN manager, so unlike the entries that merely pass the pointer on,
        // this one needs it to be present.
        return std::make_unique<PinSectionModel>(*pins, platform.clock());
    };
    home.makeMindfulPauseCard = [stats = needs.mindfulPause.stats.get()] {
        return std::make_unique<MindfulPauseHomeCardModel>(MindfulPauseHomeCardModel::statsSource(*stats));
    };
    home.sessionsOverlay = sessionsOverlay.get();
    home.isBlockingActive = [&blocking] { return blocking.blockListManager.isBlockingActive(); };
    HomeModel::setEnvironment(std::move(home));

    HomeHowToActivateModel::setEnvironment(
        {Bundle::atPath(platform.mainBundlePath()).displayName(),
         &platform.desktopSettingsOpener(),
         // The system has no settings window for the configuration: the daemon takes the user's word.
         [&platform](bool on, HomeHowToActivateEnvironment::SwitchDone done) {
             // The completion is passed on to the configuration control, so the answer comes from
             // there and not from this function.
             platform.dnsConfigurationControl().setEnabledByUser(on, std::move(done));
         }});
}

// The body runs before the members are destroyed, so the shared environments let go of the gate,
// the overlay and the writers while these still exist. A model that took its own copy of an
// environment keeps the old pointers and should be gone by now.
HomeServices::~HomeServices()
{
    RuzavCatalog::setEnvironment({});
    VpnAllowedAppsEditorModel::setEnvironment({});
    RiskyWordEditorModel::setEnvironment({});
    SafeInternetStatusCardModel::setEnvironment({});
    HomeHowToActivateModel::setEnvironment({});
    HomeModel::setEnvironment({});
    HomeSheetsEnvironment::install({});
}
