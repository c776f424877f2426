#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <cstdint>
#include <optional>

// What the system DNS configuration is doing, as the Safe Internet monitor keeps it. The raw value is
// stored, logged and sent to analytics.
enum class SafeInternetMode {
    active,   // "active": the selected resolver is in force, no on-demand rules
    portal,   // "portal": the selected resolver switched off by one disconnect rule, so a login page works
    veskDown, // "veskDown": the outside fallback resolver is in force
};

QString safeInternetModeRawValue(SafeInternetMode mode);
std::optional<SafeInternetMode> safeInternetModeFromRawValue(const QString& raw);

// The results of one tick's probes.
struct SafeInternetProbes {
    bool vesk = false;         // the selected resolver answered correctly
    std::optional<bool> apple; // the captive-portal check: true open, false intercepted, none no answer / not run
    bool fallback = false;     // one of the fallback resolver's probes answered correctly

    // Bit 0 vesk; bits 8 to 15 apple as 0 (false), 1 (true) or 2 (none); bit 16 fallback.
    std::uint32_t packed() const;
    // The inverse; an apple value other than 0 or 1 reads as none.
    static SafeInternetProbes unpacked(std::uint32_t flags);

    bool operator==(const SafeInternetProbes&) const = default;
};

// The state behind the monitor's choice of mode: the mode it believes in force, a change waiting for
// confirmation, and the day's portal time. Plain value; GUI thread only.
struct SafeInternetMachine {
    // Unfiltered portal time allowed per local day in strict mode, and the most one tick may add.
    static constexpr double portalAllowanceSeconds = 1800;
    static constexpr double maxPortalSecondsPerTick = 90;

    SafeInternetMode mode = SafeInternetMode::active;
    std::int64_t streak = 0;                 // consecutive ticks that wanted `pending`
    std::optional<SafeInternetMode> pending; // the mode waiting for confirmation
    double spent = 0;                        // portal seconds used on `day`
    std::optional<QDateTime> day;            // start of the local day `spent` belongs to
    std::optional<QDateTime> lastTick;       // time of the last accrual

    // The mode one tick's probes ask for (the decision table).
    static SafeInternetMode wantedMode(const SafeInternetProbes& probes, bool strict, double spent);

    // Turns one tick's probes into a wanted mode and confirms a change only when the same mode is wanted
    // on two consecutive ticks. True when `mode` has just changed.
    bool decide(std::uint32_t packedProbes, bool strict);
    bool decide(const SafeInternetProbes& probes, bool strict) { return decide(probes.packed(), strict); }

    // Counts portal time up to `now`: starts a new day (local to `zone`) when due, adds the time since the
    // last tick (at most 90 seconds) while in portal mode, and remembers `now`.
    void accruePortalTime(const QDateTime& now, const QTimeZone& zone);

    // Takes the mode the system configuration shows; a different one drops any waiting change.
    void correctMode(SafeInternetMode shown);

    // The first tick of a process that finds a configuration: a mode other than active asks for active
    // with one tick already counted, so the first tick that finds the resolver answering restores it.
    void applyLaunchRule();

    bool operator==(const SafeInternetMachine&) const = default;
};
