#include "blocking/BlockList.h"

#include "blocking/CountedNoun.h"
#include "blocking/JsonFields.h"

#include "platform/JsonCoding.h"

#include <QJsonDocument>

namespace {

QStringList domainsOf(const QList<WebsiteItem>& items)
{
    QStringList domains;
    domains.reserve(items.size());
    for (const WebsiteItem& item : items)
        domains << item.domain;
    return domains;
}

QJsonArray arrayOf(const auto& records)
{
    QJsonArray array;
    for (const auto& record : records)
        array.append(record.toJson());
    return array;
}

// The optional array member `key` of records decoded with T::fromJson; absent leaves `out` empty.
template <typename T>
bool readRecords(JsonFields& fields, const char* key, QList<T>& out)
{
    if (!fields.has(key))
        return true;
    QJsonArray array;
    if (!fields.required(key, array))
        return false;
    QString reason;
    std::optional<QList<T>> records = blockingjson::decodeArray<T>(
        array, [](const QJsonValue& v, QString* e) { return T::fromJson(v, e); }, &reason);
    if (!records)
        return fields.fail(QStringLiteral("\"%1\" ").arg(QLatin1String(key)) + reason);
    out = std::move(*records);
    return true;
}

} // namespace

const BlockList& BlockList::empty()
{
    static const BlockList list;
    return list;
}

QStringList BlockList::blockedDomains() const
{
    QStringList domains = domainsOf(sites);
    for (const WebsiteCategory& category : webCategories)
        domains += category.websites;
    return domains;
}

QStringList BlockList::exemptDomains() const { return domainsOf(exemptSites); }

std::optional<QStringList> BlockList::allowedDomains() const
{
    if (!allowOnly)
        return std::nullopt;
    return domainsOf(allowedSites);
}

namespace {

HostIndex hostsOf(const QList<WebsiteItem>& items)
{
    return HostIndex::ofDomainEntries(items, HostIndex::EmptyEntries::drop);
}

QList<HostIndex> hostsOfEach(const QList<WebsiteCategory>& categories)
{
    QList<HostIndex> indexes;
    indexes.reserve(categories.size());
    for (const WebsiteCategory& category : categories)
        indexes << HostIndex::ofHosts(category.websites, HostIndex::EmptyEntries::drop);
    return indexes;
}

} // namespace

const HostIndex& BlockList::siteIndex() const { return siteCache.get(sites, hostsOf); }

const QList<HostIndex>& BlockList::categoryIndexes() const { return categoryCache.get(webCategories, hostsOfEach); }

const HostIndex& BlockList::allowedSiteIndex() const { return allowedSiteCache.get(allowedSites, hostsOf); }

QString BlockList::summary() const
{
    QStringList parts;
    if (!apps.isEmpty())
        parts << counted(apps.size(), "app");
    if (allowOnly) {
        if (!allowedSites.isEmpty())
            parts << QStringLiteral("Allow only ") + counted(allowedSites.size(), "site");
    } else if (const qsizetype blocked = blockedDomains().size(); blocked > 0) {
        parts << counted(blocked, "site");
    }
    if (parts.isEmpty())
        return QStringLiteral("No items selected");
    return parts.join(QStringLiteral(" \u00B7 "));
}

QJsonObject BlockList::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("apps"), blockingjson::sortedArray(apps)},
        {QStringLiteral("sites"), arrayOf(sites)},
        {QStringLiteral("webCategories"), arrayOf(webCategories)},
        {QStringLiteral("exemptSites"), arrayOf(exemptSites)},
        {QStringLiteral("allowOnly"), allowOnly},
        {QStringLiteral("allowedSites"), arrayOf(allowedSites)},
    };
}

std::optional<BlockList> BlockList::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "BlockList", error);
    if (!fields.isObject())
        return std::nullopt;

    BlockList list;
    if (!fields.required("id", list.id) || !fields.required("name", list.name))
        return std::nullopt;

    QStringList apps;
    if (!fields.ifPresent("apps", apps) || !readRecords(fields, "sites", list.sites)
        || !readRecords(fields, "webCategories", list.webCategories))
        return std::nullopt;
    list.apps = QSet<QString>(apps.begin(), apps.end());

    // An old list of allowed applications is dropped.
    std::optional<QString> legacyType;
    if (!fields.ifPresent("type", legacyType))
        return std::nullopt;
    if (legacyType == QLatin1String("allow"))
        list.apps.clear();

    // An old list of websites to keep open becomes the exemptions.
    std::optional<QString> legacyWebMode;
    if (!fields.ifPresent("webMode", legacyWebMode))
        return std::nullopt;
    if (legacyWebMode == QLatin1String("allowlist")) {
        list.exemptSites = std::move(list.sites);
        for (const WebsiteCategory& category : std::as_const(list.webCategories)) {
            for (const QString& domain : category.websites)
                list.exemptSites << WebsiteItem::create(domain);
        }
        list.sites.clear();
        list.webCategories.clear();
    } else if (!readRecords(fields, "exemptSites", list.exemptSites)) {
        return std::nullopt;
    }

    if (!fields.ifPresent("allowOnly", list.allowOnly) || !readRecords(fields, "allowedSites", list.allowedSites))
        return std::nullopt;
    return list;
}

std::optional<QList<BlockList>> BlockList::decodeList(const QByteArray& bytes, QString* error)
{
    const std::optional<QJsonArray> array = blockingjson::parseArray(bytes, error);
    if (!array)
        return std::nullopt;
    return blockingjson::decodeArray<BlockList>(
        *array, [](const QJsonValue& v, QString* e) { return BlockList::fromJson(v, e); }, error);
}

QByteArray BlockList::encodeList(const QList<BlockList>& lists)
{
    return QJsonDocument(arrayOf(lists)).toJson(QJsonDocument::Compact);
}
