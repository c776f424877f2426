#include "home/HomeServices.h"

#include "home/GuardEditorEnvironment.h"
#include "home/HomeHowToActivateModel.h"
#include "home/RiskyWordEditorModel.h"
#include "home/VpnAllowedAppsEditorModel.h"
#include "home/RuzavCatalog.h"
#include "home/SafeInternetStatusCardModel.h"

#include "account/DeviceRoleStore.h"
#include "block-editor/BlockEditorServices.h"
#include "lock/PinGate.h"
#include "blocking/BlockingServices.h"
#include "lock/LockServices.h"
#include "safe-internet/SafeInternetServices.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "ui-kit/Bundle.h"

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

HomeServices::HomeServices(platform::Platform& platform, BlockingServices& blocking, LockServices& lock,
                           BlockEditorServices& editor, SafeInternetServices& safeInternet, DeviceRoleState& roles)
    : editorGate(std::make_unique<PinGate>(lock.pins.get()))
{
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
    guards.childWriters = &childWriters;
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
    editors.lockCaption = [] { return RuzavCatalog(RuzavCatalog::environment()).ruzavLockCaption(); };
    VpnAllowedAppsEditorModel::setEnvironment(editors);
    RiskyWordEditorModel::setEnvironment(std::move(editors));

    SafeInternetStatusCardModel::setEnvironment(SafeInternetStatusCardEnvironment::over(
        *safeInternet.monitor,
        SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), blocking.orgPolicy, blocking.preferences), roles,
        platform.productAnalytics()));

    HomeHowToActivateModel::setEnvironment(
        {Bundle::atPath(platform.mainBundlePath()).displayName(),
         [&blocking](const QUrl& url) { return blocking.preferences.canOpenURL(url); },
         [&platform](const QUrl& url) { platform.urlOpener().open(url); }});
}

HomeServices::~HomeServices()
{
    RuzavCatalog::setEnvironment({});
    VpnAllowedAppsEditorModel::setEnvironment({});
    RiskyWordEditorModel::setEnvironment({});
    SafeInternetStatusCardModel::setEnvironment({});
    HomeHowToActivateModel::setEnvironment({});
}
