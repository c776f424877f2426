#pragma once

#include "safe-internet/SafeInternetHealthProbes.h"

#include <functional>
#include <QMetaObject>

#include <memory>

class AccessibilityPermissionManager;
class BlockingServices;
class DeviceRoleState;
class OrgDnsLevelApplier;
class SafeInternetLockLease;
class SafeInternetMonitor;
class SafeInternetStatus;
class ShieldPresenter;
class SystemSettingsRuzav;

namespace platform {
class NameLookup;
class Platform;
} // namespace platform

// Safe Internet: the resolver list seeded once, the status, the monitor, the system-settings guard, the
// organisation's DNS level and the strict rule's hold on the configuration, wired to each other. `nameLookup` and `endpoints` say where the probes look
// (a trial run's local servers, or the platform's resolver and the standard endpoints).
class SafeInternetServices {
public:
    SafeInternetServices(platform::Platform& platform, BlockingServices& blocking, DeviceRoleState& roleState,
                         AccessibilityPermissionManager& permission, ShieldPresenter& shield,
                         std::shared_ptr<platform::NameLookup> nameLookup, SafeInternetEndpoints endpoints);
    ~SafeInternetServices();
    SafeInternetServices(const SafeInternetServices&) = delete;
    SafeInternetServices& operator=(const SafeInternetServices&) = delete;

    void installShared();
    void uninstallShared();
    // The organisation's status report, once organisation sync exists; until then nothing is reported.
    void setStatusReport(std::function<void(bool forced)> report);

    std::unique_ptr<SafeInternetStatus> status;
    std::unique_ptr<SafeInternetMonitor> monitor;
    std::unique_ptr<SystemSettingsRuzav> settingsGuard;
    std::unique_ptr<OrgDnsLevelApplier> orgDnsLevel;
    // Holds filtering on at the system while the strict rule forbids lowering or switching it off.
    std::unique_ptr<SafeInternetLockLease> lockLease;
    // A parent's unlock that starts or ends changes whether the lock must hold: renewed at once.
    QMetaObject::Connection unlockRenewal;
};
