#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {
class Clock;
class Defaults;
class Keychain;
} // namespace platform

// The time the emergency roads trust. The floor is the latest trusted time seen, kept as the pass's
// mirrored date "emergencyPass.maxDateSeen" (it only moves forward, in steps of at least a minute).
// A clock reading up to a day past the floor is trusted; a reading further ahead is not (the clock was
// set forward, or nothing looked for a long time), and then the trusted time is the floor, moved on
// by the time that has really gone by since this object last read it (a monotonic count that includes
// sleep), never past the clock. A reading before the floor means the clock went back.
//
// The emergency pass stamps its claims and redemptions with the trusted time and judges its weekly and
// daily allowances by it; the emergency quit can do the same. GUI thread only.
class EmergencyClockFloor {
public:
    static constexpr std::chrono::seconds rewriteStep{60};
    static constexpr std::chrono::seconds trustWindow{86400};

    // Time gone by since some fixed point, unaffected by changes of the wall clock.
    using Elapsed = std::function<std::chrono::milliseconds()>;

    // Without `elapsed`, the clock's own elapsed time (the machine's, sleep included).
    EmergencyClockFloor(platform::Defaults& standardDefaults, platform::Keychain& keychain, const platform::Clock& clock,
                        Elapsed elapsed = {});

    struct Reading {
        QDateTime now;     // the clock
        QDateTime trusted; // never after now unless the clock went back before the floor
        // The clock reads earlier than the floor.
        bool clockWentBack() const { return now < trusted; }
    };
    // Reads the clock and the floor, and moves the floor to the trusted time when that is at least a
    // step ahead of it.
    Reading read();
    QDateTime trustedNow() { return read().trusted; }

    // The stored floor.
    std::optional<QDateTime> floor() const;

private:
    platform::Defaults& m_defaults;
    platform::Keychain& m_keychain;
    const platform::Clock& m_clock;
    Elapsed m_elapsed;
    // The trusted time of the last reading and the monotonic count then.
    std::optional<std::pair<QDateTime, std::chrono::milliseconds>> m_last;
};
