#include "safe-internet/SafeInternetServices.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "blocking/BlockingServices.h"
#include "safe-internet/OrgDnsLevelApplier.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetLockLease.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetStatus.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "safe-internet/SystemSettingsRuzav.h"
#include "ui-kit/Bundle.h"
#include "ui-kit/Localization.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

using platform::forgetShared;

SafeInternetServices::SafeInternetServices(platform::Platform& platform, BlockingServices& blocking,
                                           DeviceRoleState& roleState, AccessibilityPermissionManager& permission,
                                           ShieldPresenter& shield, std::shared_ptr<platform::NameLookup> nameLookup,
                                           SafeInternetEndpoints endpoints)
{
    auto& defaults = platform.standardDefaults();
    ResolverStore(defaults, platform.clock()).seedPresets();
    const auto strictRule = [&platform, &blocking] {
        return SafeInternetStrictRule(DeviceRoleStore(platform.keychain()), blocking.orgPolicy, blocking.preferences);
    };
    status = std::make_unique<SafeInternetStatus>(platform.clock(), defaults, platform.dnsSettingsManager(),
                                                  platform.defaultCenter());
    monitor = std::make_unique<SafeInternetMonitor>(
        platform.clock(), defaults, platform.keychain(), platform.dnsSettingsManager(),
        SafeInternetHealthProbes(nameLookup ? std::move(nameLookup) : platform.nameLookup(), std::move(endpoints), {},
                                 &platform.clock()),
        strictRule(), platform.networkPaths().createMonitor(), platform.productAnalytics());
    settingsGuard = std::make_unique<SystemSettingsRuzav>(
        platform.clock(), platform.workspace(), platform.accessibility(), platform.syntheticEvents(),
        platform.workspaceCenter(), platform.defaultCenter(), roleState, DeviceRoleStore(platform.keychain()),
        strictRule(), permission, shield, Bundle::atPath(platform.mainBundlePath()).displayName(),
        [](const QString& key) { return appLocalized(key); });
    orgDnsLevel = std::make_unique<OrgDnsLevelApplier>(defaults, platform.clock(), platform.dnsSettingsManager(),
                                                       [roles = &roleState] { return roles->role(); });

    lockLease = std::make_unique<SafeInternetLockLease>(platform.clock(), platform.dnsConfigurationControl(),
                                                        platform.defaultCenter(),
                                                        [rule = strictRule(), roles = &roleState,
                                                         keychain = &platform.keychain()] {
                                                            // A parent's unlock is held only on a child's computer.
                                                            return safeInternetLockMustHold(rule, DeviceRoleStore(*keychain),
                                                                                            roles->isParentUnlocked());
                                                        },
                                                        [keychain = &platform.keychain(), org = orgDnsLevel.get()] {
                                                            return safeInternetLockLevel(DeviceRoleStore(*keychain),
                                                                                         org->fleetLevel());
                                                        });
    unlockRenewal = QObject::connect(&roleState, &DeviceRoleState::isParentUnlockedChanged,
                                     [lease = lockLease.get()] { lease->renew(); });

    auto* statusPtr = status.get();
    auto* monitorPtr = monitor.get();
    auto* guardPtr = settingsGuard.get();
    status->setPauseSource([monitorPtr] { return monitorPtr->isPaused(); });
    status->setGuardEvaluation([guardPtr] { guardPtr->evaluate(); });
    monitor->setStatusRefresh([statusPtr] { statusPtr->refresh(); });
    settingsGuard->setProfileEnabledSource([statusPtr] { return statusPtr->profileEnabled(); });
}

SafeInternetServices::~SafeInternetServices()
{
    uninstallShared();
    QObject::disconnect(unlockRenewal);
    lockLease.reset();
    orgDnsLevel.reset();
    settingsGuard.reset();
    monitor.reset();
    status.reset();
}

void SafeInternetServices::installShared()
{
    SafeInternetStatus::setShared(status.get());
    SafeInternetMonitor::setShared(monitor.get());
    SystemSettingsRuzav::setShared(settingsGuard.get());
}

void SafeInternetServices::uninstallShared()
{
    forgetShared(settingsGuard);
    forgetShared(monitor);
    forgetShared(status);
}

void SafeInternetServices::setStatusReport(std::function<void(bool forced)> report)
{
    monitor->setStatusReport(report);
    status->setStatusReport(std::move(report));
}
