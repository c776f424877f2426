/*
 * Creates website items, converts them to and from stored JSON and hashes them. Reading stops at
 * the first member that is missing or has the wrong type, and returns the item only when all
 * checks have passed. The optional category id is the one member whose absence is accepted.
 */
#include "websites/WebsiteItem.h"

#include "platform/JsonCoding.h"

#include <QHashFunctions>
#include <QJsonValue>

namespace {
std::optional<WebsiteItem> invalidItem(QString* error, const QString& reason)
{
    if (error)
        *error = QStringLiteral("WebsiteItem: ") + reason;
    return std::nullopt;
}
} // namespace

WebsiteItem WebsiteItem::create(const QString& domain)
{
    WebsiteItem item;
    // The id identifies the entry, not the domain: two items made for the same domain differ in id
    // and compare unequal, so a search for duplicates has to compare domains.
    item.id = QUuid::createUuid();
    item.domain = domain;
    return item;
}

QJsonObject WebsiteItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("domain"), domain},
        {QStringLiteral("isFromCategory"), isFromCategory},
    };
    // Without a category the key is left out and not written as null, which fromJson() reads back
    // as the same empty optional.
    if (categoryId)
        object.insert(QStringLiteral("categoryId"), platform::json::fromUuid(*categoryId));
    return object;
}

std::optional<WebsiteItem> WebsiteItem::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return invalidItem(error, QStringLiteral("not an object"));
    const QJsonObject object = value.toObject();

    WebsiteItem item;
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isUndefined())
        return invalidItem(error, QStringLiteral("the key \"id\" is missing"));
    const std::optional<QUuid> uuid = platform::json::toUuid(id);
    if (!uuid)
        return invalidItem(error, QStringLiteral("\"id\" is not a UUID"));
    item.id = *uuid;

    const QJsonValue domain = object.value(QLatin1String("domain"));
    if (domain.isUndefined())
        return invalidItem(error, QStringLiteral("the key \"domain\" is missing"));
    if (!domain.isString())
        return invalidItem(error, QStringLiteral("\"domain\" is not a string"));
    item.domain = domain.toString();

    const QJsonValue fromCategory = object.value(QLatin1String("isFromCategory"));
    if (fromCategory.isUndefined())
        return invalidItem(error, QStringLiteral("the key \"isFromCategory\" is missing"));
    if (!fromCategory.isBool())
        return invalidItem(error, QStringLiteral("\"isFromCategory\" is not a Boolean"));
    item.isFromCategory = fromCategory.toBool();

    const QJsonValue categoryId = object.value(QLatin1String("categoryId"));
    // Missing and null both mean no category. Any other value must be a UUID, so an empty text
    // fails instead of counting as none.
    if (!categoryId.isUndefined() && !categoryId.isNull()) {
        const std::optional<QUuid> category = platform::json::toUuid(categoryId);
        if (!category)
            return invalidItem(error, QStringLiteral("\"categoryId\" is not a UUID"));
        item.categoryId = *category;
    }
    return item;
}

// Uses the same fields as operator==, so equal items have equal hashes; a field added to the
// struct belongs here too.
size_t qHash(const WebsiteItem& item, size_t seed) noexcept
{
    // The presence marker keeps "no category" apart from a category whose id is the null UUID.
    return qHashMulti(seed, item.id, item.domain, item.isFromCategory, item.categoryId.has_value(),
                      item.categoryId.value_or(QUuid()));
}
