#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace platform {
class Clock;
class Defaults;
class Keychain;
} // namespace platform

// The emergency pass switches the user's own blocking off for one hour. This is what enforcement
// needs of it: the stored dates as the pass keeps them, and the flag that says a pass is running.
// The pass's manager owns the rules that decide, and sets the flag.
class EmergencyPass {
public:
    // The stored dates; each lives in the standard defaults (a date under its storage key) and in a
    // keychain mirror (service `keychainService`, the storage key as account, the seconds since 1970
    // as decimal text).
    enum class Key { lastClaimAt, expiryAt, lastRedemptionDate, maxDateSeen };
    static QString storageKey(Key key);
    static constexpr const char* keychainService = "com.quorle.veskruzav.emergencyPass";

    // The effective stored date: of the two copies present, the earlier for expiryAt (so that one
    // copy can never lengthen a pass), the later for the others. A copy that cannot be read counts as
    // absent.
    static std::optional<QDateTime> load(Key key, platform::Defaults& defaults, platform::Keychain& keychain);

    EmergencyPass(platform::Defaults& defaults, platform::Keychain& keychain, const platform::Clock& clock);

    // True while a pass runs. Until the manager first sets it, it reads as whether the stored expiry
    // lies after the current time (worked out once, at the first read).
    bool isActive() const;
    void setActive(bool active);

private:
    platform::Defaults& m_defaults;
    platform::Keychain& m_keychain;
    const platform::Clock& m_clock;
    mutable std::optional<bool> m_active;
};

// Today's scheduled sessions that a pass stopped: they stay off for the rest of that day, also after
// the pass ends.
class EmergencyPassSkips {
public:
    // The standard-defaults key of the stored mark (JSON data).
    static constexpr const char* storageKey = "emergencyPass.skippedToday";

    struct Mark {
        QString day;      // the day key "%04d-%02d-%02d"
        QSet<QString> ids; // session ids

        // {"day": text, "ids": [text]}, the ids sorted.
        QJsonObject toJson() const;
        // Both members are required.
        static std::optional<Mark> fromJson(const QJsonValue& value, QString* error = nullptr);
        bool operator==(const Mark&) const = default;
    };

    // `defaults` are the standard defaults; days are taken in the clock's time zone.
    EmergencyPassSkips(platform::Defaults& defaults, const platform::Clock& clock);

    // Records that `ids` were stopped on the day of `date`, replacing any earlier mark. No ids: nothing
    // is written and an earlier mark stays.
    void mark(const QSet<QString>& ids, const QDateTime& date);
    // True when the stored mark decodes, is for the day of `date` and holds `id`.
    bool isSkipped(const QString& id, const QDateTime& date) const;
    // isSkipped at the clock's current time.
    bool isSkippedToday(const QString& id) const;

private:
    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
};
