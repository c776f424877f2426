#include "blocking/BlockCounts.h"

#include "blocking/HostIndex.h"
#include "blocking/HostNormalization.h"
#include "platform/Defaults.h"

#include <QVariant>
#include <QVariantMap>

#include <limits>

namespace {

BlockCounts* sharedBlockCounts = nullptr;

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

// The index of one host list of siteBlockReason, kept from call to call: it is made again only when the
// list changes, as the filter policy's indexes are. One per thread, so that no call waits on another.
const HostIndex& keptIndex(DerivedCache<QSet<QString>, HostIndex>& kept, const QSet<QString>& hosts)
{
    return kept.get(hosts, &BlockCounts::hostListIndex);
}

} // namespace

BlockCounts::BlockCounts(platform::Defaults& standardDefaults)
    : m_defaults(standardDefaults)
{
}

BlockCounts* BlockCounts::shared() { return sharedBlockCounts; }

void BlockCounts::setShared(BlockCounts* instance) { sharedBlockCounts = instance; }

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

HostIndex BlockCounts::hostListIndex(const QSet<QString>& hosts)
{
    return HostIndex::ofHosts(hosts, HostIndex::EmptyEntries::drop);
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
        const QList<HostIndex>& indexes = list.categoryIndexes();
        for (qsizetype i = 0; i < list.webCategories.size(); ++i) {
            const QString& nameKey = list.webCategories.at(i).nameKey;
            const bool adult = nameKey == categoryAdult;
            const bool gambling = nameKey == categoryGambling;
            if ((adult || gambling) && indexes.at(i).contains(host))
                return gambling ? BlockReason::gambling : BlockReason::filtered;
        }
    }

    thread_local DerivedCache<QSet<QString>, HostIndex> orgAppIndex, orgSiteIndex, allowOnlyIndex, limitIndex;
    if (keptIndex(orgAppIndex, orgBlockedAppHosts).contains(host))
        return BlockReason::orgApp;
    if (keptIndex(orgSiteIndex, orgBlockedSites).contains(host)
        || (orgAllowOnlySites && !keptIndex(allowOnlyIndex, *orgAllowOnlySites).contains(host)))
        return BlockReason::orgSite;
    if (keptIndex(limitIndex, trippedLimitHosts).contains(host))
        return BlockReason::limit;
    if (sessionBlockLists.isEmpty())
        return BlockReason::category;

    for (const BlockList& list : sessionBlockLists) {
        for (const HostIndex& category : list.categoryIndexes()) {
            if (category.contains(host))
                return BlockReason::category;
        }
        if (list.siteIndex().contains(host))
            return BlockReason::site;
        if (list.allowOnly && !list.allowedSiteIndex().contains(host))
            return BlockReason::site;
    }
    return BlockReason::category;
}
