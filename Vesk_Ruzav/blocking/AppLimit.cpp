#include "blocking/AppLimit.h"

#include "blocking/CalendarMath.h"
#include "blocking/CountedNoun.h"
#include "blocking/HostNormalization.h"
#include "blocking/JsonFields.h"
#include "blocking/UsageTracker.h"

#include "platform/JsonCoding.h"

#include <QJsonDocument>

#include <algorithm>

QString dayName(Day day)
{
    static const char* const names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    return QLatin1String(names[day.rawValue() - 1]);
}

std::optional<Day> dayFromName(const QString& name)
{
    for (Day day : Day::allCases()) {
        if (name == dayName(day))
            return day;
    }
    return std::nullopt;
}

QDateTime BlockUntil::blockEnd(const QDateTime& now, const QTimeZone& zone) const
{
    // The start of the next calendar day, also on a day of 23 or 25 hours.
    const QDateTime tomorrow = calendar::startOfNextDay(now, zone);
    if (!m_minutes)
        return tomorrow;
    const QDateTime end = now.addSecs(qint64(std::max(*m_minutes, minimumMinutes)) * 60);
    return end < tomorrow ? end : tomorrow;
}

QJsonObject BlockUntil::toJson() const
{
    if (!m_minutes)
        return QJsonObject{{QStringLiteral("untilTomorrow"), QJsonObject()}};
    return QJsonObject{{QStringLiteral("duration"), QJsonObject{{QStringLiteral("minutes"), *m_minutes}}}};
}

std::optional<BlockUntil> BlockUntil::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "BlockUntil", error);
    if (!fields.isObject())
        return std::nullopt;
    const bool duration = fields.has("duration");
    if (duration == fields.has("untilTomorrow")) {
        fields.fail(QStringLiteral("Invalid number of keys found, expected one."));
        return std::nullopt;
    }
    QJsonObject payload;
    if (!fields.required(duration ? "duration" : "untilTomorrow", payload))
        return std::nullopt;
    if (!duration)
        return untilTomorrow();
    JsonFields durationFields(payload, "BlockUntil.duration", error);
    int minutes = 0;
    if (!durationFields.required("minutes", minutes))
        return std::nullopt;
    return BlockUntil::duration(minutes);
}

QJsonObject UsageBaseline::toJson() const
{
    return QJsonObject{{QStringLiteral("day"), day}, {QStringLiteral("seconds"), seconds}};
}

std::optional<UsageBaseline> UsageBaseline::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "UsageBaseline", error);
    UsageBaseline baseline;
    if (!fields.isObject() || !fields.required("day", baseline.day) || !fields.required("seconds", baseline.seconds))
        return std::nullopt;
    return baseline;
}

QSet<QString> AppLimit::usageKeys() const
{
    QSet<QString> keys = apps;
    for (const QString& site : sites.value_or(QStringList())) {
        const QString host = normalizeHost(site);
        if (!host.isEmpty())
            keys.insert(QStringLiteral("web:") + host);
    }
    return keys;
}

QString AppLimit::summary() const
{
    QStringList parts;
    if (!apps.isEmpty())
        parts << counted(apps.size(), "app");
    if (sites && !sites->isEmpty())
        parts << counted(sites->size(), "site");
    if (parts.isEmpty())
        return QStringLiteral("No items selected");
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool AppLimit::appliesOn(const QDateTime& date, const QTimeZone& zone) const
{
    return !selectedDays || selectedDays->contains(Day::of(date, zone));
}

double AppLimit::usedSeconds(const UsageTracker& usage) const
{
    double used = usage.secondsFor(usageKeys());
    if (startedCounting && startedCounting->day == usage.day)
        used -= startedCounting->seconds;
    return std::max(0.0, used);
}

bool AppLimit::hasRunOut(const UsageTracker& usage) const
{
    return !usageKeys().isEmpty() && usedSeconds(usage) >= double(allowedMinutes) * 60;
}

QJsonObject AppLimit::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("apps"), blockingjson::sortedArray(apps)},
        {QStringLiteral("allowedMinutes"), allowedMinutes},
        {QStringLiteral("blockUntil"), blockUntil.toJson()},
        {QStringLiteral("isEnabled"), isEnabled},
    };
    if (sites)
        object.insert(QStringLiteral("sites"), QJsonArray::fromStringList(*sites));
    if (selectedDays) {
        QList<Day> days(selectedDays->begin(), selectedDays->end());
        std::sort(days.begin(), days.end(), [](Day a, Day b) { return a.rawValue() < b.rawValue(); });
        QJsonArray names;
        for (Day day : days)
            names.append(dayName(day));
        object.insert(QStringLiteral("selectedDays"), names);
    }
    if (blockedUntilDate)
        object.insert(QStringLiteral("blockedUntilDate"), platform::json::fromDate(*blockedUntilDate));
    if (blockedSinceDate)
        object.insert(QStringLiteral("blockedSinceDate"), platform::json::fromDate(*blockedSinceDate));
    if (startedCounting)
        object.insert(QStringLiteral("startedCounting"), startedCounting->toJson());
    if (isStrict)
        object.insert(QStringLiteral("isStrict"), *isStrict);
    return object;
}

std::optional<AppLimit> AppLimit::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "AppLimit", error);
    if (!fields.isObject())
        return std::nullopt;
    AppLimit limit;
    QStringList apps;
    if (!fields.required("id", limit.id) || !fields.required("name", limit.name) || !fields.required("emoji", limit.emoji)
        || !fields.required("apps", apps) || !fields.ifPresent("sites", limit.sites)
        || !fields.required("allowedMinutes", limit.allowedMinutes))
        return std::nullopt;
    limit.apps = QSet<QString>(apps.begin(), apps.end());

    QJsonObject blockUntil;
    if (!fields.required("blockUntil", blockUntil))
        return std::nullopt;
    QString reason;
    const std::optional<BlockUntil> until = BlockUntil::fromJson(blockUntil, &reason);
    if (!until) {
        fields.fail(QStringLiteral("\"blockUntil\" ") + reason);
        return std::nullopt;
    }
    limit.blockUntil = *until;

    std::optional<QStringList> dayNames;
    if (!fields.ifPresent("selectedDays", dayNames))
        return std::nullopt;
    if (dayNames) {
        QSet<Day> days;
        for (const QString& name : std::as_const(*dayNames)) {
            const std::optional<Day> day = dayFromName(name);
            if (!day) {
                fields.fail(QStringLiteral("\"selectedDays\" holds the unknown day \"%1\"").arg(name));
                return std::nullopt;
            }
            days.insert(*day);
        }
        limit.selectedDays = days;
    }

    if (!fields.required("isEnabled", limit.isEnabled) || !fields.ifPresent("blockedUntilDate", limit.blockedUntilDate)
        || !fields.ifPresent("blockedSinceDate", limit.blockedSinceDate))
        return std::nullopt;

    if (fields.has("startedCounting")) {
        const std::optional<UsageBaseline> baseline =
            UsageBaseline::fromJson(fields.object().value(QLatin1String("startedCounting")), &reason);
        if (!baseline) {
            fields.fail(QStringLiteral("\"startedCounting\" ") + reason);
            return std::nullopt;
        }
        limit.startedCounting = *baseline;
    }

    if (!fields.ifPresent("isStrict", limit.isStrict))
        return std::nullopt;
    return limit;
}

std::optional<QList<AppLimit>> AppLimit::decodeList(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonArray> array = blockingjson::parseArray(bytes, error);
    if (!array)
        return std::nullopt;
    return blockingjson::decodeArray<AppLimit>(
        *array, [](const QJsonValue& v, QString* e) { return AppLimit::fromJson(v, e); }, error);
}

QByteArray AppLimit::encodeList(const QList<AppLimit>& limits)
{
    QJsonArray array;
    for (const AppLimit& limit : limits)
        array.append(limit.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
