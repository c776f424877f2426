#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <optional>

namespace platform {
class Clock;
class Defaults;
class Keychain;
} // namespace platform

// One date kept twice: in the standard defaults (a date under `account`) and in a keychain mirror (a
// generic password of `service` and `account` holding the UTF-8 text of the seconds since 1970, the
// shortest decimal that reads back to the same number). Removing one copy leaves the other in force;
// which copy wins when both are present is the date's own rule: the earlier one for an end (so that a
// copy can never lengthen what it ends), the later one for a last use or a floor (so that a copy can
// never bring it back in time).
class MirroredDate {
public:
    enum class Keep { earlier, later };

    MirroredDate(QString service, QString account, Keep keep);

    // The effective date; a copy that cannot be read counts as absent.
    std::optional<QDateTime> load(platform::Defaults& defaults, platform::Keychain& keychain) const;
    // The effective date only while both copies hold one: for a date whose presence lets something
    // happen, so that writing one copy alone never does.
    std::optional<QDateTime> loadWhenBoth(platform::Defaults& defaults, platform::Keychain& keychain) const;
    // Writes the date to both copies (keychain first: an update, an add with the after-first-unlock
    // accessibility when there is no item), or removes both for no date. Keychain failures are ignored:
    // the defaults copy still carries the date.
    void save(const std::optional<QDateTime>& date, platform::Defaults& defaults, platform::Keychain& keychain) const;

    // The mirror's text of a date.
    static QByteArray secondsText(const QDateTime& date);

private:
    QString m_service;
    QString m_account;
    Keep m_keep;
};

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
    // Writes the date to both copies, or clears both for no date.
    static void save(const std::optional<QDateTime>& date, Key key, platform::Defaults& defaults,
                     platform::Keychain& keychain);
    static MirroredDate mirror(Key key);

    // How long one pass runs, and how often the weekly pass may be claimed.
    static constexpr std::chrono::seconds passLength{3600};
    static constexpr std::chrono::seconds claimPeriod{604800};

    // What the pass can do now.
    struct Decision {
        enum class Kind { active, idle, unavailable };
        Kind kind = Kind::unavailable;
        double remaining = 0; // active: seconds until the pass ends
        bool canClaim = false; // idle: the weekly pass may be claimed now
        bool canRedeem = false; // idle: a support code may still be redeemed today
        std::optional<QDateTime> claimAvailableAt; // idle: when the weekly pass comes back (only while !canClaim)

        static Decision makeActive(double remaining) { return {Kind::active, remaining, false, false, std::nullopt}; }
        static Decision makeIdle(bool canClaim, bool canRedeem, std::optional<QDateTime> claimAvailableAt)
        {
            return {Kind::idle, 0, canClaim, canRedeem, std::move(claimAvailableAt)};
        }
        static Decision makeUnavailable() { return {}; }
        bool operator==(const Decision&) const = default;
    };

    struct Dates {
        std::optional<QDateTime> lastClaimAt, expiryAt, lastRedemptionDate;
    };
    static Dates loadDates(platform::Defaults& defaults, platform::Keychain& keychain);

    // The rules, first match wins: a managed Mac, or a clock that reads earlier than the trusted time
    // (the clock went back), cannot use the pass; a stored expiry after the trusted time means a pass
    // runs (the expiry is stamped on that time's line), with at most one pass length left whatever the
    // expiry says; otherwise the weekly pass may be claimed
    // once a claim period of trusted time has gone by since the last claim, and a support code once per
    // day (of the trusted time, in `zone`) after the day of the last redemption. The trusted time keeps
    // a clock moved forward from making the weekly pass or the day's code available early.
    static Decision decide(const QDateTime& now, const QDateTime& trusted, bool personal, const Dates& dates,
                           const QTimeZone& zone);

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
