#include "blocking/EmergencyClockFloor.h"

#include "blocking/EmergencyPass.h"

#include "platform/Clock.h"

#include <ctime>

EmergencyClockFloor::EmergencyClockFloor(platform::Defaults& standardDefaults, platform::Keychain& keychain,
                                         const platform::Clock& clock, Elapsed elapsed)
    : m_defaults(standardDefaults)
    , m_keychain(keychain)
    , m_clock(clock)
    , m_elapsed(std::move(elapsed))
{
}

std::optional<QDateTime> EmergencyClockFloor::floor() const
{
    return EmergencyPass::load(EmergencyPass::Key::maxDateSeen, m_defaults, m_keychain);
}

EmergencyClockFloor::Reading EmergencyClockFloor::read()
{
    const QDateTime now = m_clock.now();
    const std::optional<QDateTime> stored = floor();
    QDateTime trusted = now;
    if (stored && (now <= *stored || stored->secsTo(now) > trustWindow.count()))
        trusted = *stored;

    // Time that has really gone by since the last reading carries the trusted time on, up to the clock.
    const std::chrono::milliseconds elapsedNow = m_elapsed ? m_elapsed() : std::chrono::milliseconds(0);
    if (m_last && elapsedNow > m_last->second) {
        const QDateTime carried = m_last->first.addMSecs((elapsedNow - m_last->second).count());
        if (carried > trusted)
            trusted = std::max(trusted, std::min(carried, now));
    }
    m_last = std::make_pair(trusted, elapsedNow);

    if (!stored || stored->secsTo(trusted) >= rewriteStep.count())
        EmergencyPass::save(trusted, EmergencyPass::Key::maxDateSeen, m_defaults, m_keychain);
    return {now, trusted};
}

std::chrono::milliseconds EmergencyClockFloor::bootElapsed()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::milliseconds(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}
