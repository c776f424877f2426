/*
 * Converts a category to and from the JSON object kept in stored block lists. Reading checks the
 * members one after another and stops at the first problem, so the reported reason names that one
 * only. The category is filled in a local value and returned after the last check, so a caller
 * never sees a half-read one.
 */
#include "websites/WebsiteCategory.h"

#include "platform/JsonCoding.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {
// Lets each check fail in a single return statement; a caller that passes no error string just
// gets nullopt.
std::optional<WebsiteCategory> failed(QString* error, const QString& reason)
{
    if (error)
        *error = QStringLiteral("WebsiteCategory: ") + reason;
    return std::nullopt;
}

// The member `key`, which must be present; nullopt (with the reason) when it is missing.
std::optional<QJsonValue> member(const QJsonObject& object, const char* key, QString* reason)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Only an absent key is undefined. A JSON null counts as present and fails the type check that
    // follows, so "nameKey": null is reported as not a string, not as missing.
    if (value.isUndefined()) {
        *reason = QStringLiteral("the key \"%1\" is missing").arg(QLatin1String(key));
        return std::nullopt;
    }
    return value;
}
} // namespace

QJsonObject WebsiteCategory::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("nameKey"), nameKey},
        {QStringLiteral("descriptionKey"), descriptionKey},
        {QStringLiteral("websites"), QJsonArray::fromStringList(websites)},
        {QStringLiteral("isEnabled"), isEnabled},
    };
}

std::optional<WebsiteCategory> WebsiteCategory::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return failed(error, QStringLiteral("not an object"));
    const QJsonObject object = value.toObject();
    QString reason;
    WebsiteCategory category;

    const auto id = member(object, "id", &reason);
    if (!id)
        return failed(error, reason);
    const std::optional<QUuid> uuid = platform::json::toUuid(*id);
    if (!uuid)
        return failed(error, QStringLiteral("\"id\" is not a UUID"));
    category.id = *uuid;

    // Pairs each key with the field it fills, so both texts go through the same checks.
    for (auto [key, field] : {std::pair{"nameKey", &category.nameKey}, std::pair{"descriptionKey", &category.descriptionKey}}) {
        const auto text = member(object, key, &reason);
        if (!text)
            return failed(error, reason);
        if (!text->isString())
            return failed(error, QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key)));
        *field = text->toString();
    }

    const auto websites = member(object, "websites", &reason);
    if (!websites)
        return failed(error, reason);
    if (!websites->isArray())
        return failed(error, QStringLiteral("\"websites\" is not an array"));
    // One entry that is not a string rejects the whole category; an empty array passes and leaves
    // the list empty.
    for (const QJsonValue& site : websites->toArray()) {
        if (!site.isString())
            return failed(error, QStringLiteral("\"websites\" holds a value that is not a string"));
        category.websites << site.toString();
    }

    const auto enabled = member(object, "isEnabled", &reason);
    if (!enabled)
        return failed(error, reason);
    if (!enabled->isBool())
        return failed(error, QStringLiteral("\"isEnabled\" is not a Boolean"));
    category.isEnabled = enabled->toBool();
    return category;
}
