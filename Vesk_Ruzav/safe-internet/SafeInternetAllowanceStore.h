#pragma once

#include "safe-internet/SafeInternetMachine.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace platform {
class Defaults;
class Keychain;
} // namespace platform

// Keeps the Safe Internet machine's mode and portal allowance across launches, in the Keychain item
// {service "com.quorle.veskruzav.safeinternet", account "allowance"} (data-protection store, accessible
// after first unlock), as the JSON {"spent", "day"?, "lastTick"?, "mode"} with dates in seconds since
// 2001-01-01T00:00:00Z. The waiting change (streak, pending) is never kept.
//
// An item that exists but cannot be read never refills the allowance and is never overwritten: the
// day's portal time counts as used up, and saving stops until a later read succeeds. Without the
// Keychain entitlement the state lives in memory only. GUI thread only.
class SafeInternetAllowanceStore {
public:
    static constexpr const char* service = "com.quorle.veskruzav.safeinternet";
    static constexpr const char* account = "allowance";

    // The pre-Keychain defaults keys, dropped (not carried over) when no item exists yet.
    static constexpr const char* legacyKeys[] = {"safeInternet.unfilteredSeconds", "safeInternet.unfilteredDay",
                                                 "safeInternet.lastTick", "safeInternet.mode"};

    // The stored part of the machine.
    struct Saved {
        double spent = 0;
        std::optional<QDateTime> day;
        std::optional<QDateTime> lastTick;
        SafeInternetMode mode = SafeInternetMode::active;
    };

    SafeInternetAllowanceStore(platform::Keychain& keychain, platform::Defaults& standardDefaults);

    // True while the item exists but reading it failed.
    bool readFailed() const { return m_readFailed; }

    // Reads the item into the machine (spent, day, lastTick, mode; the waiting change stays) and sets
    // readFailed.
    void loadState(SafeInternetMachine& machine);
    // Writes the machine's spent, day, lastTick and mode. While readFailed it first reads again (keeping
    // the machine's mode) and writes nothing unless that read succeeds. A failed write is not reported.
    void saveState(SafeInternetMachine& machine);

    static QByteArray encode(const Saved& saved);
    static std::optional<Saved> decode(const QByteArray& data);
    static Saved savedOf(const SafeInternetMachine& machine);

private:
    platform::Keychain& m_keychain;
    platform::Defaults& m_defaults;
    bool m_readFailed = false;
};
