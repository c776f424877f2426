/*
 * Converts restrictions, their items and their schedules to and from JSON, and maps the enums to
 * their wire texts. Decoding runs from the outside in: Restriction::fromJson reads its items
 * through readRecords, which hands each one to RestrictedItem::fromJson, and that reads its
 * schedules the same way. Failures travel back as an empty result, with the explanation written
 * through the error pointer. The templates at the top hold the steps that the types share.
 * Encoding mirrors this path through toJson() and writeRecords.
 */
#include "backend/Restriction.h"

#include "backend/JsonFields.h"

#include <QJsonArray>
#include <QStringList>
#include <QUuid>

namespace {

using namespace accountjson;

// Inverts a raw value function by trying each case, so a text is spelled only once and the two
// directions cannot drift apart. The match is exact: "APP" is found, "app" is not. A case missing
// from the passed array cannot be read back.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRaw(const std::array<Enum, N>& cases, QString (*rawValue)(Enum), const QString& raw)
{
    for (Enum value : cases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}


// Reads a required enum member. The output is assigned only after the text matched a case, so an
// unknown text leaves it as it was.
template <typename Enum>
bool readEnum(const QJsonObject& object, const QString& key, Enum& out,
              std::optional<Enum> (*fromRawValue)(const QString&), QString* error)
{
    QString text;
    if (!readText(object, key, text, error))
        return false;
    const std::optional<Enum> value = fromRawValue(text);
    if (!value)
        return fail(error, QStringLiteral("the member \"%1\" holds \"%2\", which is not one of its values").arg(key, text));
    out = *value;
    return true;
}

// Reads an enum member that may be missing. An absent member succeeds with an empty output, but a
// text that matches no case is a failure, so an unknown value is not mistaken for a missing one.
template <typename Enum>
bool readOptionalEnum(const QJsonObject& object, const QString& key, std::optional<Enum>& out,
                      std::optional<Enum> (*fromRawValue)(const QString&), QString* error)
{
    std::optional<QString> text;
    if (!readOptionalText(object, key, text, error))
        return false;
    out.reset();
    if (!text)
        return true;
    out = fromRawValue(*text);
    if (!out)
        return fail(error, QStringLiteral("the member \"%1\" holds \"%2\", which is not one of its values").arg(key, *text));
    return true;
}

// Keeps absent and empty apart: a missing or null member succeeds with no metadata, while an empty
// object gives a map without entries. One entry that is not text fails the whole member.
bool readOptionalMetadata(const QJsonObject& object, const QString& key, std::optional<RestrictionMetadata>& out,
                          QString* error)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isObject())
        return fail(error, mistyped(key, "an object of texts"));
    const QJsonObject entries = value.toObject();
    RestrictionMetadata metadata;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.value().isString())
            return fail(error, QStringLiteral("the entry \"%1\" of \"%2\" is not text").arg(it.key(), key));
        metadata.insert(it.key(), it.value().toString());
    }
    // Handed over only once every entry has passed, so a failure halfway leaves the output empty
    // rather than partly filled.
    out = std::move(metadata);
    return true;
}

void putMetadata(QJsonObject& object, const QString& key, const std::optional<RestrictionMetadata>& metadata)
{
    // Absent metadata writes no member at all, while an empty map writes an empty object.
    // readOptionalMetadata tells the two apart again, so the difference survives a round trip.
    if (!metadata)
        return;
    QJsonObject entries;
    for (auto it = metadata->begin(); it != metadata->end(); ++it)
        entries.insert(it.key(), it.value());
    object.insert(key, entries);
}

// Adapts the static fromJson of a record type to the callback that readList takes, so nested
// records are decoded by their own type and can report their own fault.
template <typename T>
bool readRecords(const QJsonObject& object, const QString& key, QList<T>& out, QString* error)
{
    return readList(object, key, out, error, [](const QJsonValue& value, QString* fault) {
        return T::fromJson(value, fault);
    });
}

// The counterpart of readRecords; it keeps the list's order and gives an empty array for an empty
// list.
template <typename T>
QJsonArray writeRecords(const QList<T>& records)
{
    QJsonArray array;
    for (const T& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

QString restrictedItemTypeRawValue(RestrictedItemType type)
{
    switch (type) {
    case RestrictedItemType::app:
        return QStringLiteral("APP");
    case RestrictedItemType::web:
        return QStringLiteral("WEB");
    case RestrictedItemType::category:
        return QStringLiteral("CATEGORY");
    }
    // Reached only by a value outside the enum, and gives a null string.
    return {};
}

std::optional<RestrictedItemType> restrictedItemTypeFromRawValue(const QString& raw)
{
    return fromRaw(restrictedItemTypeAllCases(), &restrictedItemTypeRawValue, raw);
}

QString blockingModeRawValue(BlockingMode mode)
{
    switch (mode) {
    case BlockingMode::quick:
        return QStringLiteral("QUICK");
    case BlockingMode::always:
        return QStringLiteral("ALWAYS");
    case BlockingMode::schedule:
        return QStringLiteral("SCHEDULE");
    }
    return {};
}

std::optional<BlockingMode> blockingModeFromRawValue(const QString& raw)
{
    return fromRaw(blockingModeAllCases(), &blockingModeRawValue, raw);
}

QString dayOfWeekRawValue(DayOfWeek day)
{
    switch (day) {
    case DayOfWeek::sunday:
        return QStringLiteral("SUNDAY");
    case DayOfWeek::monday:
        return QStringLiteral("MONDAY");
    case DayOfWeek::tuesday:
        return QStringLiteral("TUESDAY");
    case DayOfWeek::wednesday:
        return QStringLiteral("WEDNESDAY");
    case DayOfWeek::thursday:
        return QStringLiteral("THURSDAY");
    case DayOfWeek::friday:
        return QStringLiteral("FRIDAY");
    case DayOfWeek::saturday:
        return QStringLiteral("SATURDAY");
    }
    return {};
}

std::optional<DayOfWeek> dayOfWeekFromRawValue(const QString& raw)
{
    return fromRaw(dayOfWeekAllCases(), &dayOfWeekRawValue, raw);
}

std::optional<RestrictedItemType> restrictedItemTypeFromJson(const QJsonValue& value)
{
    // A value that is not a JSON string, null included, gives nothing, the same result as an
    // unknown text. Callers that need an explanation have to add it themselves, as
    // BlockSchedule::fromJson does.
    return value.isString() ? restrictedItemTypeFromRawValue(value.toString()) : std::nullopt;
}

std::optional<BlockingMode> blockingModeFromJson(const QJsonValue& value)
{
    return value.isString() ? blockingModeFromRawValue(value.toString()) : std::nullopt;
}

std::optional<DayOfWeek> dayOfWeekFromJson(const QJsonValue& value)
{
    return value.isString() ? dayOfWeekFromRawValue(value.toString()) : std::nullopt;
}

// MARK: - BlockSchedule

QString BlockSchedule::daysSummary() const
{
    const auto containsAll = [this](std::initializer_list<DayOfWeek> days) {
        for (DayOfWeek day : days) {
            if (!daysOfWeek.contains(day))
                return false;
        }
        return true;
    };
    // The number of days selects which named group is possible, and containsAll then confirms it.
    // Monday to Friday gives "Weekdays"; five days that include Saturday leave the switch and are
    // listed one by one. No days give an empty text.
    switch (daysOfWeek.size()) {
    case 0:
        return QString();
    case 7:
        return QStringLiteral("Every day");
    case 5:
        if (containsAll({DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                         DayOfWeek::friday}))
            return QStringLiteral("Weekdays");
        break;
    case 2:
        if (containsAll({DayOfWeek::saturday, DayOfWeek::sunday}))
            return QStringLiteral("Weekends");
        break;
    default:
        break;
    }
    // Indexed by the enum's numeric value, so sunday has to be 0 and the days have to follow in
    // this order.
    static const char* const abbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList names;
    names.reserve(daysOfWeek.size());
    // Names follow the order in which daysOfWeek is iterated, without sorting: Monday then
    // Wednesday gives "Mon, Wed".
    for (DayOfWeek day : daysOfWeek)
        names << QLatin1String(abbreviations[static_cast<int>(day)]);
    return names.join(QStringLiteral(", "));
}

QString BlockSchedule::id() const
{
    // An unnamed schedule gets a fresh random identifier on every call, so two calls on the same
    // object differ. A caller that needs to find it again has to keep the first result. Schedules
    // with the same name share an identifier.
    return name ? *name : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject BlockSchedule::toJson() const
{
    QJsonObject object;
    putOptional(object, QStringLiteral("name"), name);
    putOptional(object, QStringLiteral("startTime"), startTime);
    putOptional(object, QStringLiteral("endTime"), endTime);
    // The days and the enabled flag are written unconditionally because fromJson reads them as
    // required members; an empty selection becomes an empty array.
    QJsonArray days;
    for (DayOfWeek day : daysOfWeek)
        days.append(dayOfWeekToJson(day));
    object.insert(QStringLiteral("daysOfWeek"), days);
    object.insert(QStringLiteral("isEnabled"), isEnabled);
    return object;
}

std::optional<BlockSchedule> BlockSchedule::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    BlockSchedule schedule;
    QJsonArray days;
    // The chain stops at the first read that fails, so the later ones do not run. The partly
    // filled schedule is local and is dropped.
    if (!readObject(value, object, error) || !readOptionalText(object, QStringLiteral("name"), schedule.name, error)
        || !readOptionalText(object, QStringLiteral("startTime"), schedule.startTime, error)
        || !readOptionalText(object, QStringLiteral("endTime"), schedule.endTime, error)
        || !readArray(object, QStringLiteral("daysOfWeek"), days, error)
        || !readBool(object, QStringLiteral("isEnabled"), schedule.isEnabled, error))
        return std::nullopt;
    // One unknown day rejects the whole schedule instead of being skipped, since a shorter list
    // would quietly change when the schedule applies. The message gives the position counted from
    // 0.
    for (qsizetype i = 0; i < days.size(); ++i) {
        const std::optional<DayOfWeek> day = dayOfWeekFromJson(days.at(i));
        if (!day) {
            fail(error, QStringLiteral("daysOfWeek[%1] is not a day of the week").arg(i));
            return std::nullopt;
        }
        schedule.daysOfWeek << *day;
    }
    return schedule;
}

// MARK: - RestrictedItem

bool RestrictedItem::isUsageLimit() const
{
    // An app item blocked always becomes a usage limit through a positive duration without a
    // start. With duration 30 and no startTimestamp this is true; with a start, with duration 0,
    // or with another mode it is false. An empty startTimestamp counts as none.
    return type == RestrictedItemType::app && blockingMode == BlockingMode::always
           && (!startTimestamp || startTimestamp->isEmpty()) && duration && *duration > 0;
}

QJsonObject RestrictedItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), restrictedItemTypeToJson(type)},
        {QStringLiteral("value"), value},
    };
    // The mode is left out when it is not set, which readOptionalEnum reads back as absent.
    if (blockingMode)
        object.insert(QStringLiteral("blockingMode"), blockingModeToJson(*blockingMode));
    putOptional(object, QStringLiteral("startTimestamp"), startTimestamp);
    putOptional(object, QStringLiteral("duration"), duration);
    // Written even when there are no schedules, so the member is present as an empty array.
    object.insert(QStringLiteral("schedules"), writeRecords(schedules));
    putMetadata(object, QStringLiteral("metadata"), metadata);
    putOptional(object, QStringLiteral("name"), name);
    return object;
}

std::optional<RestrictedItem> RestrictedItem::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    RestrictedItem item;
    // Only id, type and value go through the readers for required single values. The optional
    // members are decoded strictly all the same: an unknown blockingMode text fails the item
    // rather than leaving the mode unset.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), item.id, error)
        || !readEnum(object, QStringLiteral("type"), item.type, &restrictedItemTypeFromRawValue, error)
        || !readText(object, QStringLiteral("value"), item.value, error)
        || !readOptionalEnum(object, QStringLiteral("blockingMode"), item.blockingMode, &blockingModeFromRawValue, error)
        || !readOptionalText(object, QStringLiteral("startTimestamp"), item.startTimestamp, error)
        || !readOptionalInt64(object, QStringLiteral("duration"), item.duration, error)
        || !readRecords(object, QStringLiteral("schedules"), item.schedules, error)
        || !readOptionalMetadata(object, QStringLiteral("metadata"), item.metadata, error)
        || !readOptionalText(object, QStringLiteral("name"), item.name, error))
        return std::nullopt;
    return item;
}

// MARK: - Restriction

QJsonObject Restriction::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id}};
    putOptional(object, QStringLiteral("featureId"), featureId);
    // Three states are kept: true, false and not stated. Writing false for an unset flag would
    // turn "not stated" into "off" for the reader.
    if (isEnable)
        object.insert(QStringLiteral("isEnable"), *isEnable);
    object.insert(QStringLiteral("restrictedItems"), writeRecords(restrictedItems));
    putMetadata(object, QStringLiteral("metadata"), metadata);
    putOptional(object, QStringLiteral("rev"), rev);
    return object;
}

std::optional<Restriction> Restriction::fromJson(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    Restriction restriction;
    // Items are decoded inside this chain, before metadata and rev, so a fault reported there ends
    // the decoding before those two are looked at.
    if (!readObject(value, object, error) || !readText(object, QStringLiteral("id"), restriction.id, error)
        || !readOptionalText(object, QStringLiteral("featureId"), restriction.featureId, error)
        || !readOptionalBool(object, QStringLiteral("isEnable"), restriction.isEnable, error)
        || !readRecords(object, QStringLiteral("restrictedItems"), restriction.restrictedItems, error)
        || !readOptionalMetadata(object, QStringLiteral("metadata"), restriction.metadata, error)
        || !readOptionalInt64(object, QStringLiteral("rev"), restriction.rev, error))
        return std::nullopt;
    return restriction;
}

// Returns a pointer into the caller's list, not a copy. It stays valid only while that list lives
// and is not modified, so do not pass a temporary list and keep the result.
const Restriction* firstRestriction(const QList<Restriction>& restrictions, const QString& featureId)
{
    for (const Restriction& restriction : restrictions) {
        // An absent featureId compares unequal to every text, the empty one included, so
        // restrictions without one are passed over. When several carry the same identifier, the
        // earliest in the list wins.
        if (restriction.featureId == featureId)
            return &restriction;
    }
    return nullptr;
}
