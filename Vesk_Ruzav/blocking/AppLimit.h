#pragma once

#include "blocking/PCSchedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

struct UsageTracker;

// How long a time limit that ran out blocks: a number of minutes, or until the next day starts.
class BlockUntil {
public:
    // The shortest block a duration gives, in minutes.
    static constexpr int minimumMinutes = 15;

    static BlockUntil duration(int minutes) { return BlockUntil(minutes); }
    static BlockUntil untilTomorrow() { return BlockUntil(std::nullopt); }

    bool isUntilTomorrow() const { return !m_minutes; }
    // The minutes of a duration; nullopt for until tomorrow.
    std::optional<int> minutes() const { return m_minutes; }

    // When a block that starts at `now` ends: the start of the next calendar day of `zone` for until
    // tomorrow; for a duration, now + max(minutes, 15) minutes, but never later than that start of day.
    QDateTime blockEnd(const QDateTime& now, const QTimeZone& zone) const;

    // {"duration": {"minutes": n}} or {"untilTomorrow": {}}.
    QJsonObject toJson() const;
    // Exactly one of the two keys must be present ("Invalid number of keys found, expected one.").
    static std::optional<BlockUntil> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const BlockUntil&) const = default;

private:
    explicit BlockUntil(std::optional<int> minutes) : m_minutes(minutes) {}
    std::optional<int> m_minutes;
};

// The usage of a limit's keys already recorded on the day the limit was saved; it does not count
// against the allowance that day.
struct UsageBaseline {
    QString day; // a day key
    double seconds = 0;

    QJsonObject toJson() const;
    // Both members are required.
    static std::optional<UsageBaseline> fromJson(const QJsonValue& value, QString* error = nullptr);
    bool operator==(const UsageBaseline&) const = default;
};

// One daily time limit: applications and websites that together may be used for a number of minutes
// a day, on every day or on chosen weekdays.
struct AppLimit {
    QString id;
    QString name;
    QString emoji;
    QSet<QString> apps;
    // Website hosts; the editor stores none rather than an empty list.
    std::optional<QStringList> sites;
    int allowedMinutes = 0;
    BlockUntil blockUntil = BlockUntil::untilTomorrow();
    // The weekdays the limit applies on; absent: every day; present and empty: no day.
    std::optional<QSet<Day>> selectedDays;
    bool isEnabled = true;
    // While this lies in the future the limit blocks.
    std::optional<QDateTime> blockedUntilDate;
    // When the block that ends at blockedUntilDate began (the limit tripped); absent in records written
    // before it was kept, and whenever no block was set.
    std::optional<QDateTime> blockedSinceDate;
    std::optional<UsageBaseline> startedCounting;
    // Absent counts as not strict.
    std::optional<bool> isStrict;

    // The usage keys the limit is measured over: its bundle identifiers, and "web:" + each site as
    // normalizeHost gives it, so that the case and a leading "www." of a stored site do not matter.
    QSet<QString> usageKeys() const;
    // "2 apps · 1 site", "No items selected".
    QString summary() const;
    // True when the limit applies on the day of `date` in `zone`.
    bool appliesOn(const QDateTime& date, const QTimeZone& zone) const;
    // The seconds counted against the allowance on the day of `usage`: its seconds over usageKeys(),
    // less the baseline of that same day, never below 0.
    double usedSeconds(const UsageTracker& usage) const;
    // True when the allowance is used up on the day of `usage`; never for a limit without targets.
    bool hasRunOut(const UsageTracker& usage) const;

    // Optional members are left out when unset.
    QJsonObject toJson() const;
    // "id", "name", "emoji", "apps", "allowedMinutes", "blockUntil" and "isEnabled" are required;
    // "selectedDays" holds weekday names ("sunday" … "saturday").
    static std::optional<AppLimit> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The stored value under "app_limits": a JSON array of limits; one undecodable limit fails the
    // whole list.
    static std::optional<QList<AppLimit>> decodeList(const QByteArray& bytes, QString* error = nullptr);
    static QByteArray encodeList(const QList<AppLimit>& limits);

    bool operator==(const AppLimit&) const = default;
};

// The weekday names of a limit's days, "sunday" … "saturday".
QString dayName(Day day);
std::optional<Day> dayFromName(const QString& name);
