#pragma once

#include "platform/Clock.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class DnsConfigurationControl;
} // namespace platform

// Holds Safe Internet on at the system while the application's screens forbid lowering or switching it
// off (the strict rule: DNS-change prevention, a family child's or a fleet computer), so that a switch-off
// or removal that goes around the screens is refused (a parent's unlock on a child's computer lifts the
// rule, as it lifts the screens' lock). The hold is a lease: a lock that ends `leaseSpan`
// from now, placed at once and renewed every `renewEvery` and on every "veskBlockingPolicyChanged" while
// the rule holds. When the rule stops holding nothing is renewed and the last lock runs out within
// `leaseSpan`. Each lock names the level it protects, asked afresh at each renewal; the daemon never
// lowers a lock, so a lower level takes over once the stronger lock has run out. Refusals are not
// retried before the next renewal. GUI thread only.
class SafeInternetLockLease {
public:
    static constexpr const char* lockReason = "safe-internet-strict";
    static constexpr const char* blockingPolicyChanged = "veskBlockingPolicyChanged";
    // Short enough that a lock outlives the rule (a parent's unlock, a guard switched off) only briefly:
    // no client can lift a lock before its end.
    static constexpr std::chrono::minutes renewEvery{10};
    static constexpr std::chrono::minutes leaseSpan{30};

    using LevelSource = std::function<platform::DnsFilterStrength()>;

    // `mustHold`: whether the strict rule holds; `level`: the level the lock protects (unset: the weakest
    // filtering level); both asked afresh at each renewal.
    SafeInternetLockLease(platform::Clock& clock, platform::DnsConfigurationControl& control,
                          platform::NotificationCenter& defaultCenter, std::function<bool()> mustHold,
                          LevelSource level = {});
    ~SafeInternetLockLease();
    SafeInternetLockLease(const SafeInternetLockLease&) = delete;
    SafeInternetLockLease& operator=(const SafeInternetLockLease&) = delete;

    // Places or lengthens the lock when the rule holds.
    void renew();

private:
    platform::Clock& m_clock;
    platform::DnsConfigurationControl& m_control;
    std::function<bool()> m_mustHold;
    LevelSource m_level;
    std::unique_ptr<platform::Timer> m_timer;
    platform::ObserverToken m_observer;
};

// Whether the lease must hold on this computer: never while a parent's unlock is held (a child's
// computer only); otherwise when the strict rule holds, or when the device role cannot be read (a
// Keychain failure or an item without readable text), since a role that cannot be read may be a child's
// or a fleet computer's.
bool safeInternetLockMustHold(const SafeInternetStrictRule& rule, const DeviceRoleStore& roles, bool parentUnlocked);

// The level the lease protects: on a fleet computer whose organisation names a level, that level (the
// organisation decides it; the user may choose a stronger one only); everywhere else the weakest
// filtering level, since the screens let the user move between filtering levels behind the PIN, which
// the daemon cannot check: what it holds without one is filtering by a filtering resolver.
platform::DnsFilterStrength safeInternetLockLevel(DeviceRole role, std::optional<ProtectionLevel> fleetLevel);
// The level for the role kept in `roles`: a role that cannot be read counts as an organisation's computer,
// so that the organisation's level, when one is known, is not lowered by a keychain that fails.
platform::DnsFilterStrength safeInternetLockLevel(const DeviceRoleStore& roles, std::optional<ProtectionLevel> fleetLevel);
