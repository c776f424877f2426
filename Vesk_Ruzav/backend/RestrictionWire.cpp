/*
 * Translates restrictions between the account service's JSON and the program's own types, in both
 * directions. Reading runs from the outside in: a device's answer is split into restrictions,
 * these into items, and these into schedules. A missing required field or a value of the wrong
 * JSON type fails the whole read, and each list level puts its position in front of the error text
 * on the way out. Texts that are well formed but not recognised are tolerated instead. Writing
 * builds the objects from the input types and cannot fail; optional members that are unset are
 * left out.
 */
#include "backend/RestrictionWire.h"

#include "backend/JsonFields.h"
#include "backend/NameValueInputs.h"

namespace {

using namespace accountjson;

// An absent or null list reads as empty; anything else but a list fails.
bool readOptionalArray(const QJsonObject& object, const QString& key, std::optional<QJsonArray>& out, QString* error)
{
    const QJsonValue value = object.value(key);
    // Cleared before the checks, so neither an absent list nor a failure leaves an earlier value
    // in `out`.
    out.reset();
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return fail(error, mistyped(key, "a list"));
    out = value.toArray();
    return true;
}

// Keeps "no metadata" apart from "empty metadata": an absent or null list leaves `out` unset,
// while an empty list sets it to an empty map.
bool readMetadata(const QJsonObject& object, std::optional<RestrictionMetadata>& out, QString* error)
{
    std::optional<QJsonArray> entries;
    if (!readOptionalArray(object, QStringLiteral("metadata"), entries, error))
        return false;
    out.reset();
    if (!entries)
        return true;
    RestrictionMetadata metadata;
    for (const QJsonValue& entryValue : *entries) {
        QJsonObject entry;
        QString name;
        std::optional<QString> value;
        // The old error text is copied into the new message before `fail` receives it, and a
        // caller that passed no error string gets just the prefix.
        if (!readObject(entryValue, entry, error) || !readText(entry, QStringLiteral("name"), name, error)
            || !readOptionalText(entry, QStringLiteral("value"), value, error))
            return fail(error, QStringLiteral("metadata: ") + (error ? *error : QString()));
        // A name without a value is accepted but not stored, so a list holding only such entries
        // still gives a set, empty map.
        if (value)
            metadata.insert(name, *value);
    }
    out = metadata;
    return true;
}

std::optional<BlockSchedule> scheduleFromWire(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    BlockSchedule schedule;
    std::optional<QJsonArray> days;
    std::optional<bool> enabled;
    if (!readOptionalText(object, QStringLiteral("name"), schedule.name, error)
        || !readOptionalText(object, QStringLiteral("startTime"), schedule.startTime, error)
        || !readOptionalText(object, QStringLiteral("endTime"), schedule.endTime, error)
        || !readOptionalArray(object, QStringLiteral("daysOfWeek"), days, error)
        || !readOptionalBool(object, QStringLiteral("isEnabled"), enabled, error))
        return std::nullopt;
    // `value_or` turns an absent list into an empty one, so the schedule simply ends up with no
    // days.
    for (const QJsonValue& day : days.value_or(QJsonArray{})) {
        if (!day.isString()) {
            fail(error, mistyped(QStringLiteral("daysOfWeek"), "a list of texts"));
            return std::nullopt;
        }
        // An unrecognised day text is skipped, while a day that is not text fails the schedule:
        // one known and one unknown name give a schedule with one day.
        if (const auto parsed = dayOfWeekFromRawValue(day.toString()))
            schedule.daysOfWeek.append(*parsed);
    }
    // A schedule that does not say whether it is enabled counts as switched off.
    schedule.isEnabled = enabled.value_or(false);
    return schedule;
}

std::optional<RestrictedItem> itemFromWire(const QJsonValue& value, QString* error)
{
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    RestrictedItem item;
    QString type;
    std::optional<QString> mode;
    std::optional<QJsonArray> schedules;
    if (!readText(object, QStringLiteral("id"), item.id, error)
        || !readText(object, QStringLiteral("type"), type, error)
        || !readText(object, QStringLiteral("value"), item.value, error)
        || !readOptionalText(object, QStringLiteral("blockingMode"), mode, error)
        || !readOptionalText(object, QStringLiteral("startTimestamp"), item.startTimestamp, error)
        || !readOptionalInt64(object, QStringLiteral("duration"), item.duration, error)
        || !readOptionalText(object, QStringLiteral("name"), item.name, error)
        || !readMetadata(object, item.metadata, error)
        || !readOptionalArray(object, QStringLiteral("schedules"), schedules, error))
        return std::nullopt;
    // A missing type has already failed above; a type text that is not recognised keeps the item,
    // as an application item.
    item.type = restrictedItemTypeFromRawValue(type).value_or(RestrictedItemType::app);
    if (mode)
        item.blockingMode = blockingModeFromRawValue(*mode);
    int index = 0;
    for (const QJsonValue& scheduleValue : schedules.value_or(QJsonArray{})) {
        // The nested reader writes to its own string, so its message can be prefixed here even
        // when the caller asked for no error text.
        QString fault;
        auto schedule = scheduleFromWire(scheduleValue, &fault);
        if (!schedule) {
            fail(error, QStringLiteral("schedules[%1]: %2").arg(index).arg(fault));
            return std::nullopt;
        }
        item.schedules.append(*schedule);
        ++index;
    }
    return item;
}

} // namespace

// Only the id is required. The revision and metadata have to stay optional because the answers to
// the mutations carry neither, and a switch that is not sent stays unset rather than becoming off.
std::optional<Restriction> restrictionFromWire(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    Restriction restriction;
    std::optional<QJsonArray> items;
    if (!readText(object, QStringLiteral("id"), restriction.id, error)
        || !readOptionalText(object, QStringLiteral("featureId"), restriction.featureId, error)
        || !readOptionalBool(object, QStringLiteral("isEnable"), restriction.isEnable, error)
        || !readMetadata(object, restriction.metadata, error)
        || !readOptionalArray(object, QStringLiteral("restrictedItems"), items, error)
        || !readOptionalInt64(object, QStringLiteral("rev"), restriction.rev, error))
        return std::nullopt;
    int index = 0;
    for (const QJsonValue& itemValue : items.value_or(QJsonArray{})) {
        QString fault;
        auto item = itemFromWire(itemValue, &fault);
        if (!item) {
            // One faulty item rejects the whole restriction, so a caller never receives a silently
            // shortened item list.
            fail(error, QStringLiteral("restrictedItems[%1]: %2").arg(index).arg(fault));
            return std::nullopt;
        }
        restriction.restrictedItems.append(*item);
        ++index;
    }
    return restriction;
}

// Has two different empty outcomes: no response at all means the JSON was malformed, while a
// response without a device means the service named none. Callers must test both.
std::optional<DeviceRestrictionsResponse> DeviceRestrictionsResponse::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject data;
    if (!readObject(value, data, error))
        return std::nullopt;
    DeviceRestrictionsResponse response;
    const QJsonValue deviceValue = data.value(QStringLiteral("device"));
    if (deviceValue.isUndefined() || deviceValue.isNull())
        return response;
    QJsonObject deviceObject;
    if (!readObject(deviceValue, deviceObject, error))
        return std::nullopt;
    DeviceWithRestrictions device;
    std::optional<QJsonArray> restrictions;
    if (!readText(deviceObject, QStringLiteral("id"), device.id, error)
        || !readText(deviceObject, QStringLiteral("deviceName"), device.deviceName, error)
        || !readOptionalArray(deviceObject, QStringLiteral("restrictions"), restrictions, error))
        return std::nullopt;
    const QJsonValue dns = deviceObject.value(QStringLiteral("dnsSettings"));
    // Missing DNS settings leave the address unset, but malformed ones fail the whole answer,
    // restrictions included.
    if (!dns.isUndefined() && !dns.isNull()) {
        QJsonObject dnsObject;
        if (!readObject(dns, dnsObject, error)
            || !readOptionalText(dnsObject, QStringLiteral("dnsUrl"), device.dnsUrl, error))
            return std::nullopt;
    }
    int index = 0;
    for (const QJsonValue& restrictionValue : restrictions.value_or(QJsonArray{})) {
        QString fault;
        auto restriction = restrictionFromWire(restrictionValue, &fault);
        if (!restriction) {
            // Positions count from zero and add up across the levels: a fault in the second
            // schedule of the first item of the third restriction reads "restrictions[2]:
            // restrictedItems[0]: schedules[1]: …".
            fail(error, QStringLiteral("restrictions[%1]: %2").arg(index).arg(fault));
            return std::nullopt;
        }
        device.restrictions.append(*restriction);
        ++index;
    }
    response.device = device;
    return response;
}

QJsonObject blockScheduleInputToWire(const BlockScheduleInput& schedule)
{
    using namespace accountjson;
    QJsonObject object;
    putOptional(object, QStringLiteral("name"), schedule.name);
    putOptional(object, QStringLiteral("startTime"), schedule.startTime);
    putOptional(object, QStringLiteral("endTime"), schedule.endTime);
    // A day list that is set but empty is still sent, as an empty list; only an unset one is
    // omitted.
    if (schedule.daysOfWeek) {
        QJsonArray days;
        for (DayOfWeek day : *schedule.daysOfWeek)
            days.append(dayOfWeekRawValue(day));
        object.insert(QStringLiteral("daysOfWeek"), days);
    }
    // Tests whether the switch is set, not its value, so an explicit false is sent.
    if (schedule.isEnabled)
        object.insert(QStringLiteral("isEnabled"), *schedule.isEnabled);
    return object;
}

QJsonObject restrictedItemInputToWire(const RestrictedItemInput& item)
{
    using namespace accountjson;
    // Type and value are the two members every item carries, even when the value is empty.
    QJsonObject object{{QStringLiteral("type"), restrictedItemTypeRawValue(item.type)},
                       {QStringLiteral("value"), item.value}};
    putOptional(object, QStringLiteral("name"), item.name);
    if (item.blockingMode)
        object.insert(QStringLiteral("blockingMode"), blockingModeRawValue(*item.blockingMode));
    putOptional(object, QStringLiteral("startTimestamp"), item.startTimestamp);
    putOptional(object, QStringLiteral("duration"), item.duration);
    if (item.metadata)
        object.insert(QStringLiteral("metadata"), nameValueInputs(*item.metadata));
    // Unlike the day list of a schedule, an empty schedule list is treated like an unset one and
    // the key is left out.
    if (item.schedules && !item.schedules->isEmpty()) {
        QJsonArray schedules;
        for (const BlockScheduleInput& schedule : *item.schedules)
            schedules.append(blockScheduleInputToWire(schedule));
        object.insert(QStringLiteral("schedules"), schedules);
    }
    return object;
}

// Keeps the order of the items; no items give an empty array, not a missing value.
QJsonArray restrictedItemInputsToWire(const QList<RestrictedItemInput>& items)
{
    QJsonArray array;
    for (const RestrictedItemInput& item : items)
        array.append(restrictedItemInputToWire(item));
    return array;
}
