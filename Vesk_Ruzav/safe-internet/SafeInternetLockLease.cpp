#include "safe-internet/SafeInternetLockLease.h"

#include "platform/DnsConfigurationControl.h"

SafeInternetLockLease::SafeInternetLockLease(platform::Clock& clock, platform::DnsConfigurationControl& control,
                                             platform::NotificationCenter& defaultCenter,
                                             std::function<bool()> mustHold)
    : m_clock(clock)
    , m_control(control)
    , m_mustHold(std::move(mustHold))
{
    m_timer = m_clock.repeating(std::chrono::duration_cast<platform::Duration>(renewEvery), [this] { renew(); });
    m_observer = defaultCenter.addObserver(QString::fromLatin1(blockingPolicyChanged),
                                           [this](const platform::Notification&) { renew(); });
    renew();
}

SafeInternetLockLease::~SafeInternetLockLease() = default;

void SafeInternetLockLease::renew()
{
    if (!m_mustHold || !m_mustHold())
        return;
    m_control.holdLock(QString::fromLatin1(lockReason),
                       m_clock.now().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(leaseSpan).count()),
                       {});
}
