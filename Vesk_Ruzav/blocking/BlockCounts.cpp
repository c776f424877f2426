#include "blocking/BlockCounts.h"

#include "blocking/HostNormalization.h"
#include "platform/Defaults.h"

#include <QVariant>
#include <QVariantMap>

#include <limits>

namespace {

BlockCounts* sharedInstance = nullptr;

const QString categoryAdult = QStringLiteral("category.adult");
const QString categoryGambling = QStringLiteral("category.gambling");

// A stored integer, or nothing for any other kind of value (reals, booleans and texts included).
std::optional<qint64> storedInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 u = value.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    default:
        return std::nullopt;
    }
}

template <typename Range>
bool matchesAny(const QString& host, const Range& domains)
{
    for (const QString& entry : domains) {
        const QString domain = normalizeHost(entry);
        if (!domain.isEmpty() && hostIsWithinDomain(host, domain))
            return true;
    }
    return false;
}

} // namespace

BlockCounts::BlockCounts(platform::Defaults& standardDefaults)
    : m_defaults(standardDefaults)
{
}

BlockCounts* BlockCounts::shared() { return sharedInstance; }

void BlockCounts::setShared(BlockCounts* instance) { sharedInstance = instance; }

const QStringList& BlockCounts::bucketVocabulary()
{
    static const QStringList words{
        QStringLiteral("youtube"), QStringLiteral("instagram"), QStringLiteral("facebook"),
        QStringLiteral("telegram"), QStringLiteral("whatsapp"),
    };
    return words;
}

const QStringList& BlockCounts::metadataOrder()
{
    static const QStringList order = bucketVocabulary() + QStringList{QLatin1String(otherBucket), QLatin1String(totalKey)};
    return order;
}

BlockCounts::Counts BlockCounts::loadOrgBlockCounts() const
{
    const std::optional<QVariantMap> stored = m_defaults.dictionary(QLatin1String(countsKey));
    if (!stored)
        return {};
    Counts counts;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        const std::optional<qint64> count = storedInteger(it.value());
        if (!count)
            return {};
        counts.insert(it.key(), *count);
    }
    return counts;
}

void BlockCounts::recordOrgBlock(const QString& subject, BlockReason reason)
{
    Counts counts = loadOrgBlockCounts();
    counts[blockCountBucket(subject, reason)] += 1;
    counts[QLatin1String(totalKey)] += 1;

    QVariantMap stored;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        stored.insert(it.key(), QVariant::fromValue<qint64>(it.value()));
    m_defaults.set(QLatin1String(countsKey), stored);
}

QString BlockCounts::blockCountBucket(const QString& subject, BlockReason reason)
{
    if (reason == BlockReason::whatsappStatus)
        return QStringLiteral("whatsapp");
    if (reason == BlockReason::telegramSearch)
        return QStringLiteral("telegram");

    const QString lowered = subject.toLower();
    for (const QString& word : bucketVocabulary()) {
        if (lowered.contains(word))
            return word;
    }
    if (lowered.contains(QLatin1String(youtubeShortLinkHost)))
        return QStringLiteral("youtube");
    return QLatin1String(otherBucket);
}

QList<BlockCounts::MetadataPair> BlockCounts::orgBlockCountMetadata(const Counts& counts, const QDateTime& lastSync)
{
    QList<MetadataPair> pairs;
    for (const QString& key : metadataOrder()) {
        pairs.append({{QStringLiteral("name"), QStringLiteral("block_count_") + key},
                      {QStringLiteral("value"), QString::number(counts.value(key, 0))}});
    }
    // A QDateTime holds whole milliseconds, so its count is already truncated.
    const qint64 millis = lastSync.isValid() ? lastSync.toMSecsSinceEpoch() : 0;
    pairs.append({{QStringLiteral("name"), QStringLiteral("block_count_last_sync")},
                  {QStringLiteral("value"), QString::number(millis)}});
    return pairs;
}

bool BlockCounts::hostMatchesAny(const QString& host, const QStringList& domains)
{
    return matchesAny(host, domains);
}

bool BlockCounts::hostMatchesAny(const QString& host, const QSet<QString>& domains)
{
    return matchesAny(host, domains);
}

BlockReason BlockCounts::siteBlockReason(const QString& rawHost, const QList<BlockList>& sessionBlockLists,
                                         const QSet<QString>& trippedLimitHosts,
                                         const QSet<QString>& orgBlockedAppHosts,
                                         const QSet<QString>& orgBlockedSites,
                                         const std::optional<QSet<QString>>& orgAllowOnlySites)
{
    const QString host = normalizeHost(rawHost);

    // The adult and gambling categories come before everything else.
    for (const BlockList& list : sessionBlockLists) {
        for (const WebsiteCategory& category : list.webCategories) {
            const bool adult = category.nameKey == categoryAdult;
            const bool gambling = category.nameKey == categoryGambling;
            if ((adult || gambling) && hostMatchesAny(host, category.websites))
                return gambling ? BlockReason::gambling : BlockReason::filtered;
        }
    }

    if (hostMatchesAny(host, orgBlockedAppHosts))
        return BlockReason::orgApp;
    if (hostMatchesAny(host, orgBlockedSites) || (orgAllowOnlySites && !hostMatchesAny(host, *orgAllowOnlySites)))
        return BlockReason::orgSite;
    if (hostMatchesAny(host, trippedLimitHosts))
        return BlockReason::limit;
    if (sessionBlockLists.isEmpty())
        return BlockReason::category;

    for (const BlockList& list : sessionBlockLists) {
        for (const WebsiteCategory& category : list.webCategories) {
            if (hostMatchesAny(host, category.websites))
                return BlockReason::category;
        }
        QStringList siteDomains;
        siteDomains.reserve(list.sites.size());
        for (const WebsiteItem& item : list.sites)
            siteDomains.append(item.domain);
        if (hostMatchesAny(host, siteDomains))
            return BlockReason::site;
        if (const std::optional<QStringList> allowed = list.allowedDomains(); allowed && !hostMatchesAny(host, *allowed))
            return BlockReason::site;
    }
    return BlockReason::category;
}
