#pragma once

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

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
// `leaseSpan`. Refusals are not retried before the next renewal. GUI thread only.
class SafeInternetLockLease {
public:
    static constexpr const char* lockReason = "safe-internet-strict";
    static constexpr const char* blockingPolicyChanged = "veskBlockingPolicyChanged";
    // Short enough that a lock outlives the rule (a parent's unlock, a guard switched off) only briefly:
    // no client can lift a lock before its end.
    static constexpr std::chrono::minutes renewEvery{10};
    static constexpr std::chrono::minutes leaseSpan{30};

    // `mustHold`: whether the strict rule holds, asked afresh at each renewal.
    SafeInternetLockLease(platform::Clock& clock, platform::DnsConfigurationControl& control,
                          platform::NotificationCenter& defaultCenter, std::function<bool()> mustHold);
    ~SafeInternetLockLease();
    SafeInternetLockLease(const SafeInternetLockLease&) = delete;
    SafeInternetLockLease& operator=(const SafeInternetLockLease&) = delete;

    // Places or lengthens the lock when the rule holds.
    void renew();

private:
    platform::Clock& m_clock;
    platform::DnsConfigurationControl& m_control;
    std::function<bool()> m_mustHold;
    std::unique_ptr<platform::Timer> m_timer;
    platform::ObserverToken m_observer;
};
