#pragma once

#include "backend/Restriction.h"

#include <QList>
#include <QString>

#include <optional>

// The input forms of the restriction vocabulary: what a write to a restriction sends for its items. They
// carry no identifiers (the service gives them), and every field of a schedule may be left unset.

// One weekly window of a scheduled block, as written.
struct BlockScheduleInput {
    std::optional<QString> name;
    std::optional<QString> startTime; // "HH:mm"
    std::optional<QString> endTime;   // "HH:mm"
    std::optional<QList<DayOfWeek>> daysOfWeek;
    std::optional<bool> isEnabled;

    // The same name, times, days and enabled flag.
    static BlockScheduleInput from(const BlockSchedule& schedule);

    bool operator==(const BlockScheduleInput&) const = default;
};

// One application, website or category to restrict, as written.
struct RestrictedItemInput {
    RestrictedItemType type = RestrictedItemType::app;
    QString value;
    std::optional<BlockingMode> blockingMode;
    std::optional<QString> startTimestamp; // ISO 8601 start of a quick block
    std::optional<qint64> duration;        // minutes
    std::optional<QList<BlockScheduleInput>> schedules;
    std::optional<RestrictionMetadata> metadata;
    std::optional<QString> name;

    // The item without its id: every other field copied, its schedules as inputs.
    static RestrictedItemInput from(const RestrictedItem& item);
    static QList<RestrictedItemInput> from(const QList<RestrictedItem>& items);

    bool operator==(const RestrictedItemInput&) const = default;
};
