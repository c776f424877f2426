#include "blocking/PCSchedule.h"

#include "blocking/JsonFields.h"

#include "platform/JsonCoding.h"
#include "platform/StoredJson.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>

QString scheduleTypeRawValue(ScheduleType type)
{
    switch (type) {
    case ScheduleType::daily:
        return QStringLiteral("daily");
    case ScheduleType::instant:
        return QStringLiteral("instant");
    case ScheduleType::alltime:
        return QStringLiteral("alltime");
    }
    Q_UNREACHABLE();
}

std::optional<ScheduleType> scheduleTypeFromRawValue(const QString& raw)
{
    for (ScheduleType type : {ScheduleType::daily, ScheduleType::instant, ScheduleType::alltime}) {
        if (raw == scheduleTypeRawValue(type))
            return type;
    }
    return std::nullopt;
}

QString blockKindRawValue(BlockKind kind)
{
    return kind == BlockKind::apps ? QStringLiteral("apps") : QStringLiteral("websites");
}

std::optional<BlockKind> blockKindFromRawValue(const QString& raw)
{
    for (BlockKind kind : {BlockKind::apps, BlockKind::websites}) {
        if (raw == blockKindRawValue(kind))
            return kind;
    }
    return std::nullopt;
}

std::optional<Day> Day::fromWeekday(int weekday)
{
    if (weekday < sunday || weekday > saturday)
        return std::nullopt;
    return Day(Value(weekday));
}

Day Day::of(const QDateTime& date, const QTimeZone& zone)
{
    // Qt numbers Monday 1 … Sunday 7; the calendar numbers Sunday 1 … Saturday 7.
    return Day(Value(date.toTimeZone(zone).date().dayOfWeek() % 7 + 1));
}

const QList<Day>& Day::allCases()
{
    static const QList<Day> days{sunday, monday, tuesday, wednesday, thursday, friday, saturday};
    return days;
}

const QSet<Day>& Day::weekdays()
{
    static const QSet<Day> days{monday, tuesday, wednesday, thursday, friday};
    return days;
}

const QSet<Day>& Day::weekend()
{
    static const QSet<Day> days{saturday, sunday};
    return days;
}

QString PCSchedule::displayName() const
{
    if (name == QLatin1String("Instant Block"))
        return QCoreApplication::translate("PCSchedule", "Instant Block");
    if (name == QLatin1String("Always Blocked") || name == QLatin1String("Always Block"))
        return QCoreApplication::translate("PCSchedule", "Always Block");
    return name;
}

QJsonObject PCSchedule::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), scheduleTypeRawValue(type)},
        {QStringLiteral("startTime"), platform::json::fromDate(startTime)},
        {QStringLiteral("endTime"), platform::json::fromDate(endTime)},
        {QStringLiteral("isStrict"), isStrict},
    };
    if (blockListId)
        object.insert(QStringLiteral("blockListId"), platform::json::fromUuid(*blockListId));
    if (selectedDays) {
        QList<int> days;
        for (Day day : *selectedDays)
            days << day.rawValue();
        std::sort(days.begin(), days.end());
        QJsonArray array;
        for (int day : days)
            array.append(day);
        object.insert(QStringLiteral("selectedDays"), array);
    }
    if (templateImageName)
        object.insert(QStringLiteral("templateImageName"), *templateImageName);
    if (kind != BlockKind::apps)
        object.insert(QStringLiteral("kind"), blockKindRawValue(kind));
    if (targets != BlockList::empty())
        object.insert(QStringLiteral("targets"), targets.toJson());
    return object;
}

std::optional<PCSchedule> PCSchedule::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "PCSchedule", error);
    if (!fields.isObject())
        return std::nullopt;

    PCSchedule schedule;
    QString type;
    if (!fields.required("id", schedule.id) || !fields.required("name", schedule.name) || !fields.required("type", type))
        return std::nullopt;
    const std::optional<ScheduleType> scheduleType = scheduleTypeFromRawValue(type);
    if (!scheduleType) {
        fields.fail(QStringLiteral("\"type\" has the unknown value \"%1\"").arg(type));
        return std::nullopt;
    }
    schedule.type = *scheduleType;

    if (!fields.required("startTime", schedule.startTime) || !fields.required("endTime", schedule.endTime)
        || !fields.ifPresent("blockListId", schedule.blockListId))
        return std::nullopt;

    if (fields.has("selectedDays")) {
        QJsonArray days;
        if (!fields.required("selectedDays", days))
            return std::nullopt;
        QSet<Day> selected;
        for (const QJsonValue& element : std::as_const(days)) {
            const std::optional<int> number = blockingjson::toInt(element);
            const std::optional<Day> day = number ? Day::fromWeekday(*number) : std::nullopt;
            if (!day) {
                fields.fail(QStringLiteral("\"selectedDays\" holds a value that is not a weekday 1-7"));
                return std::nullopt;
            }
            selected.insert(*day);
        }
        schedule.selectedDays = selected;
    }

    if (!fields.ifPresent("templateImageName", schedule.templateImageName) || !fields.ifPresent("isStrict", schedule.isStrict))
        return std::nullopt;

    std::optional<QString> kind;
    if (!fields.ifPresent("kind", kind))
        return std::nullopt;
    if (kind) {
        const std::optional<BlockKind> blockKind = blockKindFromRawValue(*kind);
        if (!blockKind) {
            fields.fail(QStringLiteral("\"kind\" has the unknown value \"%1\"").arg(*kind));
            return std::nullopt;
        }
        schedule.kind = *blockKind;
    }

    if (fields.has("targets")) {
        QString reason;
        std::optional<BlockList> targets = BlockList::fromJson(fields.object().value(QLatin1String("targets")), &reason);
        if (!targets) {
            fields.fail(QStringLiteral("\"targets\" ") + reason);
            return std::nullopt;
        }
        schedule.targets = std::move(*targets);
    }
    return schedule;
}

std::optional<QList<PCSchedule>> PCSchedule::decodeList(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonArray> array = blockingjson::parseArray(bytes, error);
    if (!array)
        return std::nullopt;
    return blockingjson::decodeArray<PCSchedule>(
        *array, [](const QJsonValue& v, QString* e) { return PCSchedule::fromJson(v, e); }, error);
}

QByteArray PCSchedule::encodeList(const QList<PCSchedule>& schedules)
{
    QJsonArray array;
    for (const PCSchedule& schedule : schedules)
        array.append(schedule.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QSet<QString> expiredScheduleIDs(const QList<PCSchedule>& sessions, const QDateTime& now)
{
    QSet<QString> ids;
    for (const PCSchedule& session : sessions) {
        if (session.type == ScheduleType::instant && session.endTime < now)
            ids.insert(session.id);
    }
    return ids;
}

QString quarantineCorruptValue(platform::Defaults& defaults, const platform::Clock& clock, const QString& key,
                               const QString& error)
{
    return platform::quarantineStoredValue(defaults, clock, key, error);
}
