/*
 * Turns one tick's probe results into a DNS mode and keeps the budget of unfiltered portal time.
 * The decision unpacks the probes, looks up the wanted mode and accepts a change on the second
 * tick in a row that asks for it. Strict lookups read the seconds spent, so time has to be accrued
 * before deciding. Nothing here touches the system: the caller applies a confirmed mode and puts
 * the old one back if that fails.
 */
#include "safe-internet/SafeInternetMachine.h"

#include <algorithm>

QString safeInternetModeRawValue(SafeInternetMode mode)
{
    switch (mode) {
    case SafeInternetMode::active:
        return QStringLiteral("active");
    case SafeInternetMode::portal:
        return QStringLiteral("portal");
    case SafeInternetMode::veskDown:
        return QStringLiteral("veskDown");
    }
    return {};
}

std::optional<SafeInternetMode> safeInternetModeFromRawValue(const QString& raw)
{
    // Searching through the forward mapping keeps both directions in step; a new mode must join
    // this list too, or its stored text reads as nullopt.
    for (SafeInternetMode mode : {SafeInternetMode::active, SafeInternetMode::portal, SafeInternetMode::veskDown}) {
        if (safeInternetModeRawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

std::uint32_t SafeInternetProbes::packed() const
{
    // Example: vesk false, apple none and fallback true pack to 2 << 8 | 1 << 16, which is
    // 0x10200.
    const std::uint32_t appleBits = !apple ? 2u : (*apple ? 1u : 0u);
    return (vesk ? 1u : 0u) | (appleBits << 8) | (fallback ? 1u << 16 : 0u);
}

SafeInternetProbes SafeInternetProbes::unpacked(std::uint32_t flags)
{
    SafeInternetProbes probes;
    probes.vesk = flags & 1u;
    const std::uint32_t appleBits = (flags >> 8) & 0xffu;
    if (appleBits == 0)
        probes.apple = false;
    else if (appleBits == 1)
        probes.apple = true;
    probes.fallback = (flags >> 16) & 1u;
    return probes;
}

SafeInternetMode SafeInternetMachine::wantedMode(const SafeInternetProbes& probes, bool strict, double spent)
{
    if (probes.vesk)
        return SafeInternetMode::active;
    // An unset apple is not equal to false, so a check without an answer does not count as a
    // portal.
    const bool captive = probes.apple == false;
    const bool allowanceLeft = spent < portalAllowanceSeconds;
    if (!strict) {
        // Without the filtering resolver: the fallback when it answers and no portal is in the way,
        // otherwise the network's own DNS.
        return probes.fallback && !captive ? SafeInternetMode::veskDown : SafeInternetMode::portal;
    }
    // Strict: filtering is dropped only for a portal, and only while the day's allowance lasts.
    if (captive && allowanceLeft)
        return SafeInternetMode::portal;
    return probes.fallback ? SafeInternetMode::veskDown : SafeInternetMode::active;
}

bool SafeInternetMachine::decide(std::uint32_t packedProbes, bool strict)
{
    const SafeInternetMode wanted = wantedMode(SafeInternetProbes::unpacked(packedProbes), strict, spent);
    if (wanted == mode) {
        streak = 0;
        pending.reset();
        return false;
    }
    std::int64_t count = 0;
    // Example: in active, a first tick wanting veskDown leaves streak at 1 and a second makes it
    // 2, which changes the mode. Had the second wanted portal, the count would restart at 1.
    if (pending == wanted)
        count = streak;
    else
        pending = wanted;
    streak = count + 1;
    if (streak < 2)
        return false;
    mode = wanted;
    streak = 0;
    pending.reset();
    return true;
}

void SafeInternetMachine::accruePortalTime(const QDateTime& now, const QTimeZone& zone)
{
    using namespace std::chrono;
    const QDateTime startOfDay = now.toTimeZone(zone).date().startOfDay(zone);
    // A day stored more than a day ahead means the clock was set back: the stored day is not today's.
    if (!day || startOfDay > *day || startOfDay.msecsTo(*day) > duration_cast<milliseconds>(hours(24)).count()) {
        day = startOfDay;
        spent = 0;
    }
    if (mode == SafeInternetMode::portal && lastTick) {
        const double elapsed = double(lastTick->msecsTo(now)) / 1000.0;
        // A clock set back adds nothing, and a gap of 600 seconds between ticks counts as 90.
        if (elapsed > 0)
            spent += std::min(elapsed, maxPortalSecondsPerTick);
    }
    lastTick = now;
}

void SafeInternetMachine::correctMode(SafeInternetMode shown)
{
    if (mode == shown)
        return;
    mode = shown;
    streak = 0;
    pending.reset();
}

void SafeInternetMachine::applyLaunchRule()
{
    if (mode == SafeInternetMode::active)
        return;
    pending = SafeInternetMode::active;
    streak = 1;
}
