#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Defaults;
class Keychain;
}

// The uninstall-protection state as it is kept: in the Keychain, not in the user defaults, so that it
// outlives restarts of the application and a wipe of its defaults.
struct ProtectionSnapshot {
    bool armed = false;
    // When the 24-hour disable cooldown began, in seconds since 1970-01-01 00:00 UTC; none while no
    // cooldown runs.
    std::optional<double> cooldownStartedAt;
    // Switched on because an organisation or a parent requires it.
    bool orgArmed = false;
    // The account id of whoever armed protection; none when unknown.
    std::optional<QString> armedBy;
    // How much of the cooldown the machine's monotonic count (Clock::elapsed) has measured, in
    // milliseconds: `cooldownCredited` up to the moment the count read `cooldownUptime`. None for a
    // cooldown of an earlier version, which is judged on the wall clock alone.
    std::optional<qint64> cooldownUptime;
    std::optional<qint64> cooldownCredited;

    bool operator==(const ProtectionSnapshot&) const = default;

    // {"armed", "orgArmed"} always, "cooldownStartedAt", "armedBy", "cooldownUptime" and
    // "cooldownCredited" only when present.
    QByteArray toJson() const;
    // Requires the Booleans "armed" and "orgArmed"; "cooldownStartedAt" (a number), "armedBy" (a text)
    // and the two whole numbers of the measured cooldown may be missing. Anything else, including malformed JSON, is none.
    static std::optional<ProtectionSnapshot> fromJson(const QByteArray& json);
};

// The outcome of a load.
struct ProtectionLoad {
    enum class Kind {
        trusted,     // the stored snapshot, or the migrated one
        unreadable,  // the item exists or should exist but could not be read or decoded
        unavailable, // the process may not use the data-protection keychain
    };
    Kind kind = Kind::unreadable;
    ProtectionSnapshot snapshot; // meaningful for trusted only

    static ProtectionLoad trusted(ProtectionSnapshot s) { return {Kind::trusted, std::move(s)}; }
    static ProtectionLoad unreadable() { return {Kind::unreadable, {}}; }
    static ProtectionLoad unavailable() { return {Kind::unavailable, {}}; }
    bool operator==(const ProtectionLoad&) const = default;
};

// The load and save pair the uninstall-protection manager is built with.
struct ProtectionStore {
    std::function<ProtectionLoad()> load;
    // True when stored.
    std::function<bool(const ProtectionSnapshot&)> save;

    // The Keychain item of service "com.quorle.veskruzav.uninstall", account "state", with the legacy
    // defaults of `standardDefaults` migrated on the first load. Both objects must outlive the store.
    static ProtectionStore keychain(platform::Keychain& keychain, platform::Defaults& standardDefaults);
};

namespace protection_store {
inline constexpr const char* service = "com.quorle.veskruzav.uninstall";
inline constexpr const char* account = "state";
// The defaults keys of earlier versions, read once by the migration and then removed.
inline constexpr const char* legacyArmedKey = "uninstallProtection.armed";
inline constexpr const char* legacyCooldownStartedAtKey = "uninstallProtection.cooldownStartedAt";
inline constexpr const char* legacyOrgArmedKey = "uninstallProtection.orgArmed";
} // namespace protection_store

// A missing item gives the migrated legacy defaults (stored in the Keychain on the way); a missing
// entitlement gives unavailable; any other failure, an empty item or undecodable bytes give unreadable.
ProtectionLoad loadProtectionSnapshot(platform::Keychain& keychain, platform::Defaults& standardDefaults);
// Whether the snapshot was stored.
bool saveProtectionSnapshot(platform::Keychain& keychain, const ProtectionSnapshot& snapshot);
// The snapshot of the legacy keys, saved to the Keychain; the keys are removed only when that save
// succeeded, so that a failed save leaves them for the next load.
ProtectionSnapshot migrateLegacyProtectionDefaults(platform::Keychain& keychain, platform::Defaults& defaults);
