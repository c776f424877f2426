/*
 * Works out a trusted time from the wall clock, the stored floor and a monotonic count. Each
 * read() builds on what the previous one left in m_last, so trusted time still advances while the
 * clock stands too far ahead.
 */
#include "blocking/EmergencyClockFloor.h"

#include "blocking/EmergencyPass.h"

#include "platform/Clock.h"


EmergencyClockFloor::EmergencyClockFloor(platform::Defaults& standardDefaults, platform::Keychain& keychain,
                                         const platform::Clock& clock, Elapsed elapsed)
    : m_defaults(standardDefaults)
    , m_keychain(keychain)
    , m_clock(clock)
    , m_elapsed(elapsed ? std::move(elapsed) : Elapsed([&clock] { return clock.elapsed(); }))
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
    // With a floor of Monday 12:00, a clock at Tuesday 12:00 is still trusted; one second later it
    // is not.
    if (stored && (now <= *stored || stored->secsTo(now) > trustWindow.count()))
        trusted = *stored;

    // Time that has really gone by since the last reading carries the trusted time on, up to the clock.
    const std::chrono::milliseconds elapsedNow = m_elapsed();
    if (m_last && elapsedNow > m_last->second) {
        const QDateTime carried = m_last->first.addMSecs((elapsedNow - m_last->second).count());
        // Floor 12:00, clock two days ahead, ten minutes elapsed: trusted becomes 12:10. With the
        // clock behind the floor, min picks the clock and the outer max keeps the floor.
        if (carried > trusted)
            trusted = std::max(trusted, std::min(carried, now));
    }
    // Kept even when the floor is not rewritten, so short intervals add up: steps of 25 s reach 75
    // s at the third and are then stored.
    m_last = std::make_pair(trusted, elapsedNow);

    if (!stored || stored->secsTo(trusted) >= rewriteStep.count())
        EmergencyPass::save(trusted, EmergencyPass::Key::maxDateSeen, m_defaults, m_keychain);
    return {now, trusted};
}
