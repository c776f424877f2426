#pragma once

#include "blocking/BlockList.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

class EmergencyPassSkips;

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// How a session's times are read.
enum class ScheduleType {
    daily,   // every selected weekday between two times of day
    instant, // once, from startTime to endTime
    alltime, // always, until stopped
};
QString scheduleTypeRawValue(ScheduleType type);
std::optional<ScheduleType> scheduleTypeFromRawValue(const QString& raw);

// Which half of a session's targets applies.
enum class BlockKind { apps, websites };
QString blockKindRawValue(BlockKind kind);
std::optional<BlockKind> blockKindFromRawValue(const QString& raw);

// A weekday, numbered as the calendar numbers them: Sunday is 1, Saturday 7.
struct Day {
    enum Value : int { sunday = 1, monday, tuesday, wednesday, thursday, friday, saturday };

    constexpr Day(Value v = sunday) : value(v) {}
    constexpr int rawValue() const { return value; }
    // The day of a calendar weekday number; nullopt outside 1-7.
    static std::optional<Day> fromWeekday(int weekday);
    // The weekday of `date` in `zone`.
    static Day of(const QDateTime& date, const QTimeZone& zone);

    // Sunday to Saturday.
    static const QList<Day>& allCases();
    // Monday to Friday.
    static const QSet<Day>& weekdays();
    // Saturday and Sunday.
    static const QSet<Day>& weekend();

    friend constexpr bool operator==(Day, Day) = default;

    Value value;
};
inline size_t qHash(Day day, size_t seed = 0) noexcept { return ::qHash(day.rawValue(), seed); }

// One block session or schedule: what to block, which half of it, and when.
struct PCSchedule {
    QString id;
    QString name;
    ScheduleType type = ScheduleType::instant;
    // For a daily session only the hour and minute of these count.
    QDateTime startTime;
    QDateTime endTime;
    // A link to an entry of the old "saved_block_lists"; absent in current data.
    std::optional<QUuid> blockListId;
    // The weekdays a daily session runs on; absent: every day; present and empty: no day.
    std::optional<QSet<Day>> selectedDays;
    std::optional<QString> templateImageName;
    bool isStrict = false;
    BlockKind kind = BlockKind::apps;
    BlockList targets = BlockList::empty();

    // The name to show: the built-in names "Instant Block" and "Always Block" (also spelled
    // "Always Blocked") in the user's language, any other name as stored.
    QString displayName() const;

    // Timing. Hours, minutes, weekdays and day starts are taken in `zone`. A session the running
    // emergency pass switched off for today (`skips`) is not in force, whatever `now` is.

    // In force at `now`: instant sessions include both ends; daily sessions include their whole end
    // minute and may run across midnight.
    bool isActive(const QDateTime& now, const QTimeZone& zone, const EmergencyPassSkips& skips) const;
    // The next start strictly after `after`: nullopt for an alltime session, a past instant one, or a
    // daily one with no selected day in the next eight days.
    std::optional<QDateTime> nextStart(const QDateTime& after, const QTimeZone& zone,
                                       const EmergencyPassSkips& skips) const;
    // Seconds left of the session in force at `now`; nullopt when it is not in force or always on.
    std::optional<double> remaining(const QDateTime& now, const QTimeZone& zone, const EmergencyPassSkips& skips) const;

    // Only "blockListId", "selectedDays" and "templateImageName" when set, "kind" only for websites,
    // "targets" only when they differ from BlockList::empty().
    QJsonObject toJson() const;
    // "id", "name", "type", "startTime" and "endTime" are required; unknown enumeration texts, a day
    // outside 1-7 or a wrong type fail the record.
    static std::optional<PCSchedule> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The stored value under "schedules": a JSON array of sessions; one undecodable session fails
    // the whole list.
    static std::optional<QList<PCSchedule>> decodeList(const QByteArray& bytes, QString* error = nullptr);
    static QByteArray encodeList(const QList<PCSchedule>& schedules);

    bool operator==(const PCSchedule&) const = default;
};

// The ids of the instant sessions whose end lies strictly before `now`.
QSet<QString> expiredScheduleIDs(const QList<PCSchedule>& sessions, const QDateTime& now);

// The earliest moment strictly after `now` at which one of the sessions starts or ends: a daily
// session's end counts one minute after its end time, every day (its days and the emergency skip mark
// are not consulted). nullopt when there is none.
std::optional<QDateTime> nextBoundary(const QList<PCSchedule>& sessions, const QDateTime& now, const QTimeZone& zone);

// Sets aside a stored JSON value that no longer decodes, by the house rule: the bytes under `key` are
// kept under "<key>.corrupt.<UTC time without colons>", the key is removed and one console line says
// so. Returns the key the bytes were kept at.
QString quarantineCorruptValue(platform::Defaults& defaults, const platform::Clock& clock, const QString& key,
                               const QString& error);
