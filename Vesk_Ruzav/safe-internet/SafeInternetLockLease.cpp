/*
 * Keeps the DNS lock held by asking for it again with a new expiry, at construction, on a
 * repeating timer and whenever the blocking policy changes. All three paths meet in renew, which
 * asks afresh whether the lock must hold and at what level. The free functions below work out
 * those two answers from the device role, the strict rule and the fleet's level.
 */
#include "safe-internet/SafeInternetLockLease.h"

#include "platform/DnsConfigurationControl.h"
#include "platform/Keychain.h"

SafeInternetLockLease::SafeInternetLockLease(platform::Clock& clock, platform::DnsConfigurationControl& control,
                                             platform::NotificationCenter& defaultCenter,
                                             std::function<bool()> mustHold, LevelSource level)
    : m_clock(clock)
    , m_control(control)
    , m_mustHold(std::move(mustHold))
    , m_level(std::move(level))
{
    // Counted in real time, sleep included: the daemon's lock runs out on the wall clock while the computer
    // sleeps, so a renewal missed asleep is made on waking.
    m_timer = m_clock.continuousRepeating(std::chrono::duration_cast<platform::Duration>(renewEvery), [this] { renew(); });
    m_observer = defaultCenter.addObserver(QString::fromLatin1(blockingPolicyChanged),
                                           [this](const platform::Notification&) { renew(); });
    renew();
}

SafeInternetLockLease::~SafeInternetLockLease() = default;

void SafeInternetLockLease::renew()
{
    // Returning here does not withdraw an earlier hold; that one lasts until its own expiry.
    if (!m_mustHold || !m_mustHold())
        return;
    // The expiry counts from now, so each renewal replaces the remaining time instead of adding to
    // it. Without a level source the weakest filter is requested.
    m_control.holdLock(QString::fromLatin1(lockReason),
                       m_clock.now().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(leaseSpan).count()),
                       m_level ? m_level() : platform::DnsFilterStrength::weak, {});
}

namespace {

bool lockRoleUnreadable(const DeviceRoleStore& roles)
{
    // A missing item is a readable answer, namely no stored role. Success without text and every
    // other status count as unreadable.
    const DeviceRoleStore::RawRole raw = roles.readRaw();
    return raw.status == platform::keychain::success ? !raw.text.has_value()
                                                     : raw.status != platform::keychain::itemNotFound;
}

} // namespace

bool safeInternetLockMustHold(const SafeInternetStrictRule& rule, const DeviceRoleStore& roles, bool parentUnlocked)
{
    // A parent's unlock is tested first and so wins even over an unreadable role.
    if (parentUnlocked)
        return false;
    // When the role cannot be read the lock holds without consulting the strict rule.
    return lockRoleUnreadable(roles) || rule.isStrict();
}

platform::DnsFilterStrength safeInternetLockLevel(const DeviceRoleStore& roles, std::optional<ProtectionLevel> fleetLevel)
{
    // An unreadable role is taken as fleet, so a known fleet level still applies instead of
    // dropping to weak.
    return safeInternetLockLevel(lockRoleUnreadable(roles) ? DeviceRole::fleet : roles.current(), fleetLevel);
}

platform::DnsFilterStrength safeInternetLockLevel(DeviceRole role, std::optional<ProtectionLevel> fleetLevel)
{
    // Only a fleet device follows the fleet's level: fleet with moderate gives moderate, while any
    // other role with strong gives weak.
    if (role == DeviceRole::fleet && fleetLevel) {
        switch (*fleetLevel) {
        case ProtectionLevel::strong:
            return platform::DnsFilterStrength::strong;
        case ProtectionLevel::moderate:
            return platform::DnsFilterStrength::moderate;
        case ProtectionLevel::weak:
        case ProtectionLevel::none:
            break;
        }
    }
    return platform::DnsFilterStrength::weak;
}
