#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The restriction vocabulary of the account service: one Restriction per feature and device, with the
// applications, websites and categories it targets. Organisation sync, the child side, the parental
// client and the managed-device screens all read and write these records.
//
// JSON (the records' own form, used by caches; the service's answers and mutation variables have wire
// forms of their own): an object whose keys are the member names; an absent optional is left out, and a
// missing or null optional reads as absent. A missing required member, a mistyped member, or an
// enumeration text that is not exactly one of the raw values (letter case included) fails the record and
// everything that holds it. There are no defaults.

// What a restricted item's `value` names.
enum class RestrictedItemType { app, web, category };
// How a restricted item is blocked.
enum class BlockingMode { quick, always, schedule };
// The days of a weekly schedule; the week starts on Sunday.
enum class DayOfWeek { sunday, monday, tuesday, wednesday, thursday, friday, saturday };

// "APP", "WEB", "CATEGORY".
QString restrictedItemTypeRawValue(RestrictedItemType type);
std::optional<RestrictedItemType> restrictedItemTypeFromRawValue(const QString& raw);
constexpr std::array<RestrictedItemType, 3> restrictedItemTypeAllCases()
{
    return {RestrictedItemType::app, RestrictedItemType::web, RestrictedItemType::category};
}

// "QUICK", "ALWAYS", "SCHEDULE".
QString blockingModeRawValue(BlockingMode mode);
std::optional<BlockingMode> blockingModeFromRawValue(const QString& raw);
constexpr std::array<BlockingMode, 3> blockingModeAllCases()
{
    return {BlockingMode::quick, BlockingMode::always, BlockingMode::schedule};
}

// "SUNDAY" ... "SATURDAY".
QString dayOfWeekRawValue(DayOfWeek day);
std::optional<DayOfWeek> dayOfWeekFromRawValue(const QString& raw);
constexpr std::array<DayOfWeek, 7> dayOfWeekAllCases()
{
    return {DayOfWeek::sunday,   DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday,
            DayOfWeek::thursday, DayOfWeek::friday, DayOfWeek::saturday};
}

// An enumeration's JSON form is its raw value; reading takes exactly one of the raw values.
inline QJsonValue restrictedItemTypeToJson(RestrictedItemType type) { return restrictedItemTypeRawValue(type); }
std::optional<RestrictedItemType> restrictedItemTypeFromJson(const QJsonValue& value);
inline QJsonValue blockingModeToJson(BlockingMode mode) { return blockingModeRawValue(mode); }
std::optional<BlockingMode> blockingModeFromJson(const QJsonValue& value);
inline QJsonValue dayOfWeekToJson(DayOfWeek day) { return dayOfWeekRawValue(day); }
std::optional<DayOfWeek> dayOfWeekFromJson(const QJsonValue& value);

// A feature's or an item's settings: entry name to value. Its JSON form is an object of texts.
using RestrictionMetadata = QMap<QString, QString>;

// One weekly window of a scheduled block.
struct BlockSchedule {
    std::optional<QString> name;
    std::optional<QString> startTime; // "HH:mm"
    std::optional<QString> endTime;   // "HH:mm"
    QList<DayOfWeek> daysOfWeek;      // required (may be empty), in the order stored
    bool isEnabled = false;           // required

    // The days as shown under a scheduled block: "Every day" for seven entries (whatever they are),
    // "Weekdays" for five that include Monday to Friday, "Weekends" for two that include Saturday and
    // Sunday, nothing for none, otherwise "Sun", "Mon", ... in the stored order joined by ", ". English,
    // never localised.
    QString daysSummary() const;

    // The identity by which lists show and update schedules: the name when there is one, otherwise a
    // newly generated UUID text on every call (an unnamed schedule has no lasting identity).
    QString id() const;

    bool operator==(const BlockSchedule&) const = default;

    QJsonObject toJson() const;
    static std::optional<BlockSchedule> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One application, website or category that a restriction targets; identified by `id`.
struct RestrictedItem {
    QString id;
    RestrictedItemType type = RestrictedItemType::app;
    // An application's package name or bundle identifier, a website's host or address text, or a
    // category's identifier.
    QString value;
    std::optional<BlockingMode> blockingMode;
    std::optional<QString> startTimestamp; // ISO-8601 start of a quick block
    std::optional<qint64> duration;        // minutes: a quick block's length, or a usage limit's allowance
    QList<BlockSchedule> schedules;        // required (may be empty)
    std::optional<RestrictionMetadata> metadata;
    std::optional<QString> name;           // the target's display name

    // A daily usage allowance rather than a block: an application held "always" with a positive
    // duration and no (or an empty) start time.
    bool isUsageLimit() const;

    bool operator==(const RestrictedItem&) const = default;

    QJsonObject toJson() const;
    static std::optional<RestrictedItem> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One feature's restriction on one device; identified by `id`.
struct Restriction {
    QString id;
    std::optional<QString> featureId; // e.g. "custom_app_blocker"
    std::optional<bool> isEnable;
    QList<RestrictedItem> restrictedItems; // required (may be empty)
    std::optional<RestrictionMetadata> metadata;
    std::optional<qint64> rev; // the record's revision on the service

    bool operator==(const Restriction&) const = default;

    QJsonObject toJson() const;
    static std::optional<Restriction> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The restriction that decides a feature: the first one in the list whose feature id is `featureId`.
// Later restrictions of the same feature are ignored by every reader (the organisation's appliers, the
// child's blocker, the parental edits), so one list always means one thing. Nothing when none has it.
const Restriction* firstRestriction(const QList<Restriction>& restrictions, const QString& featureId);
