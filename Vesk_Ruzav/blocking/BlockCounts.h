#pragma once

#include "blocking/BlockList.h"
#include "blocking/BlockReason.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Defaults;
} // namespace platform

// The shield counts and the reason a blocked site's shield shows.
//
// Every shield shown (in the shield window or in a browser tab) is counted in one bucket ("youtube",
// "instagram", "facebook", "telegram", "whatsapp", "other") and in "total", under "org_block_counts"
// in standard user defaults; the organisation's check-in uploads them as device metadata. The counts
// only grow. Main thread only; no locks.
class BlockCounts {
public:
    using Counts = QMap<QString, qint64>;
    // One device-metadata entry: exactly the keys "name" and "value".
    using MetadataPair = QMap<QString, QString>;

    static constexpr const char* countsKey = "org_block_counts";
    static constexpr const char* totalKey = "total";
    static constexpr const char* otherBucket = "other";
    // The host of YouTube's short links; a subject containing it counts as "youtube".
    static constexpr const char* youtubeShortLinkHost = "youtu.be";

    explicit BlockCounts(platform::Defaults& standardDefaults);

    // The composition root's instance (nullptr until it installs one).
    static BlockCounts* shared();
    static void setShared(BlockCounts* instance);

    // "youtube", "instagram", "facebook", "telegram", "whatsapp", in this fixed order.
    static const QStringList& bucketVocabulary();
    // The vocabulary, then "other" and "total": the order of the uploaded metadata.
    static const QStringList& metadataOrder();

    // The stored counts; empty when the key is absent, not a dictionary, or any value in it is not an
    // integer.
    Counts loadOrgBlockCounts() const;

    // Adds one block to its bucket and to "total" and stores the whole dictionary again. Fits
    // ShieldOverlay::BlockRecorder.
    void recordOrgBlock(const QString& subject, BlockReason reason);

    // whatsappStatus gives "whatsapp" and telegramSearch "telegram" whatever the subject; otherwise the
    // first vocabulary word the lower-cased subject contains, then the short-link host ("youtube"), then
    // "other".
    static QString blockCountBucket(const QString& subject, BlockReason reason);

    // Eight pairs: "block_count_<key>" with the decimal count (0 when absent) for every key of
    // metadataOrder, then "block_count_last_sync" with `lastSync` in whole milliseconds since 1970
    // ("0" for an invalid time).
    static QList<MetadataPair> orgBlockCountMetadata(const Counts& counts, const QDateTime& lastSync);

    // The index a host list of siteBlockReason is judged by: the entries normalised, those that
    // normalise to empty text left out (they match nothing).
    static HostIndex hostListIndex(const QSet<QString>& hosts);

    // Which reason a blocked site's shield shows. `host` is normalised first; then, first rule wins:
    // an adult ("filtered") or gambling ("gambling") category of a session's block list that holds the
    // host; the organisation's blocked application hosts (orgApp); its blocked sites, or outside its
    // allow-only set when it has one (orgSite); a tripped site limit (limit); no block list given
    // (category); per block list in order, one of its categories (category), its sites (site), or
    // outside its allow-only sites (site); otherwise category. A host lies in a list when it is one of
    // its entries or under one (hostListIndex; the block lists' own indexes).
    static BlockReason siteBlockReason(const QString& host, const QList<BlockList>& sessionBlockLists,
                                       const QSet<QString>& trippedLimitHosts,
                                       const QSet<QString>& orgBlockedAppHosts,
                                       const QSet<QString>& orgBlockedSites,
                                       const std::optional<QSet<QString>>& orgAllowOnlySites);

private:
    platform::Defaults& m_defaults;
};
