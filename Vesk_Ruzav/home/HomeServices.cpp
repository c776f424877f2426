#include "home/HomeServices.h"

#include "home/HomeHowToActivateModel.h"
#include "home/RuzavCatalog.h"
#include "home/SafeInternetStatusCardModel.h"

#include "account/DeviceRoleStore.h"
#include "blocking/BlockingServices.h"
#include "lock/LockServices.h"
#include "safe-internet/SafeInternetServices.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "ui-kit/Bundle.h"

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

HomeServices::HomeServices(platform::Platform& platform, BlockingServices& blocking, LockServices& lock,
                           SafeInternetServices& safeInternet, DeviceRoleState& roles)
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
    SafeInternetStatusCardModel::setEnvironment({});
    HomeHowToActivateModel::setEnvironment({});
}
