#include "blocking/BlockCounts.h"

#include "platform/Defaults.h"
#include "support/TestPlatform.h"

#include <QVariantMap>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Set = QSet<QString>;

const char* const countsKey = "org_block_counts";

// --- Buckets -------------------------------------------------------------------------------------

struct BucketCase {
    const char* subject;
    BlockReason reason;
    const char* bucket;
};

TEST(BlockCountBucket, ChoosesTheBucketByReasonThenSubject)
{
    const BucketCase cases[] = {
        {"YouTube", BlockReason::site, "youtube"},
        {"https://youtu.be/dQw4w9WgXcQ", BlockReason::site, "youtube"},
        {"instagram.com/youtube", BlockReason::site, "youtube"}, // vocabulary order, not position
        {"facebook and telegram", BlockReason::category, "facebook"},
        {"WWW.INSTAGRAM.COM", BlockReason::orgSite, "instagram"},
        {"web.whatsapp.com", BlockReason::site, "whatsapp"},
        {"Safari", BlockReason::appBlock, "other"},
        {"", BlockReason::site, "other"},
        {"Telegram search", BlockReason::telegramSearch, "telegram"},
        {"Telegram search", BlockReason::riskyWord, "telegram"},
        {"WhatsApp Updates", BlockReason::whatsappStatus, "whatsapp"},
        // The two guard reasons do not look at the subject.
        {"YouTube", BlockReason::whatsappStatus, "whatsapp"},
        {"YouTube", BlockReason::telegramSearch, "telegram"},
    };
    for (const BucketCase& c : cases) {
        EXPECT_EQ(BlockCounts::blockCountBucket(QString::fromUtf8(c.subject), c.reason), QString::fromUtf8(c.bucket))
            << c.subject << " / " << blockReasonRawValue(c.reason).toStdString();
    }
}

// --- Stored counts -------------------------------------------------------------------------------

class BlockCountsStore : public ::testing::Test {
protected:
    platform::Defaults& defaults() { return m_platform->standardDefaults(); }

    TestPlatform m_platform;
    BlockCounts m_counts{m_platform->standardDefaults()};
};

TEST_F(BlockCountsStore, RecordingRaisesTheBucketAndTheTotalAndStoresTheDictionary)
{
    EXPECT_TRUE(m_counts.loadOrgBlockCounts().isEmpty());
    for (int i = 0; i < 3; ++i)
        m_counts.recordOrgBlock("YouTube", BlockReason::site);
    m_counts.recordOrgBlock("Safari", BlockReason::appBlock);

    const BlockCounts::Counts expected{{"youtube", 3}, {"other", 1}, {"total", 4}};
    EXPECT_EQ(m_counts.loadOrgBlockCounts(), expected);
    const QVariantMap stored = defaults().dictionary(countsKey).value_or(QVariantMap{});
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.value("youtube").toLongLong(), 3);
    EXPECT_EQ(stored.value("total").toLongLong(), 4);
}

TEST_F(BlockCountsStore, RecordingContinuesFromTheStoredCounts)
{
    defaults().set(countsKey, QVariantMap{{"telegram", 7}, {"total", 9}});
    m_counts.recordOrgBlock("Telegram search", BlockReason::telegramSearch);
    EXPECT_EQ(m_counts.loadOrgBlockCounts(), (BlockCounts::Counts{{"telegram", 8}, {"total", 10}}));
}

TEST_F(BlockCountsStore, AnUnreadableValueReadsAsEmptyAndCountingStartsAfresh)
{
    const QVariant unreadable[] = {
        QVariantMap{{"youtube", 2}, {"total", QStringLiteral("2")}},
        QVariantMap{{"youtube", 2.5}, {"total", 2}},
        QVariantMap{{"youtube", true}, {"total", 1}},
        QVariantList{1, 2},
        QStringLiteral("youtube"),
    };
    for (const QVariant& value : unreadable) {
        ASSERT_TRUE(defaults().set(countsKey, value)) << value.toString().toStdString();
        EXPECT_TRUE(m_counts.loadOrgBlockCounts().isEmpty()) << value.typeName();
    }
    m_counts.recordOrgBlock("YouTube", BlockReason::site);
    EXPECT_EQ(m_counts.loadOrgBlockCounts(), (BlockCounts::Counts{{"youtube", 1}, {"total", 1}}));
}

TEST_F(BlockCountsStore, FitsTheShieldsRecorderAndIsShared)
{
    const std::function<void(const QString&, BlockReason)> recorder =
        std::bind_front(&BlockCounts::recordOrgBlock, &m_counts);
    recorder("Instagram", BlockReason::site);
    EXPECT_EQ(m_counts.loadOrgBlockCounts().value("instagram"), 1);

    BlockCounts::setShared(&m_counts);
    EXPECT_EQ(BlockCounts::shared(), &m_counts);
    BlockCounts::setShared(nullptr);
    EXPECT_EQ(BlockCounts::shared(), nullptr);
}

// --- Metadata ------------------------------------------------------------------------------------

QStringList names(const QList<BlockCounts::MetadataPair>& pairs)
{
    QStringList out;
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair.keys(), (QStringList{"name", "value"}));
        out.append(pair.value("name"));
    }
    return out;
}

QStringList values(const QList<BlockCounts::MetadataPair>& pairs)
{
    QStringList out;
    for (const auto& pair : pairs)
        out.append(pair.value("value"));
    return out;
}

TEST(BlockCountMetadata, WritesEightPairsInTheFixedOrder)
{
    const QStringList expectedNames{
        "block_count_youtube", "block_count_instagram", "block_count_facebook", "block_count_telegram",
        "block_count_whatsapp", "block_count_other", "block_count_total", "block_count_last_sync",
    };
    const QDateTime lastSync = QDateTime::fromMSecsSinceEpoch(1767603600123, QTimeZone::utc());

    const auto empty = BlockCounts::orgBlockCountMetadata({}, lastSync);
    EXPECT_EQ(names(empty), expectedNames);
    EXPECT_EQ(values(empty), (QStringList{"0", "0", "0", "0", "0", "0", "0", "1767603600123"}));

    // Keys outside the order are not sent.
    const BlockCounts::Counts counts{{"youtube", 12}, {"whatsapp", 3}, {"other", 1}, {"total", 16}, {"tiktok", 4}};
    const auto full = BlockCounts::orgBlockCountMetadata(counts, lastSync);
    EXPECT_EQ(names(full), expectedNames);
    EXPECT_EQ(values(full), (QStringList{"12", "0", "0", "0", "3", "1", "16", "1767603600123"}));
}

// --- Host matching -------------------------------------------------------------------------------

struct MatchCase {
    const char* host;
    QStringList domains;
    bool matches;
};

TEST(BlockCountsHostListIndex, MatchesTheDomainAndItsSubdomainsOnly)
{
    const MatchCase cases[] = {
        {"example.com", {"example.com"}, true},
        {"a.b.example.com", {"other.org", "example.com"}, true},
        {"myexample.com", {"example.com"}, false},
        {"example.com", {"sub.example.com"}, false},
        {"example.com", {"https://WWW.Example.com./path"}, true}, // entries are normalised
        {"example.com:8080", {"example.com"}, false},             // the port stays part of the host
        {"example.com", {}, false},
        {"", {""}, false},                                         // an empty entry matches nothing
        {"example.com", {"", "www."}, false},
    };
    for (const MatchCase& c : cases) {
        const QString host = QString::fromUtf8(c.host);
        EXPECT_EQ(BlockCounts::hostListIndex(Set(c.domains.begin(), c.domains.end())).contains(host), c.matches)
            << c.host;
    }
}

// --- Site block reasons --------------------------------------------------------------------------

WebsiteCategory category(const QString& nameKey, const QStringList& websites)
{
    WebsiteCategory c;
    c.id = QUuid::createUuid();
    c.nameKey = nameKey;
    c.descriptionKey = nameKey + ".description";
    c.websites = websites;
    c.isEnabled = true;
    return c;
}

BlockList listOf(const QStringList& sites, const QList<WebsiteCategory>& categories = {})
{
    BlockList list;
    list.id = QUuid::createUuid();
    list.name = "list";
    for (const QString& site : sites)
        list.sites.append(WebsiteItem::create(site));
    list.webCategories = categories;
    return list;
}

BlockList allowOnlyList(const QStringList& allowed)
{
    BlockList list = listOf({});
    list.allowOnly = true;
    for (const QString& site : allowed)
        list.allowedSites.append(WebsiteItem::create(site));
    return list;
}

struct ReasonCase {
    const char* name;
    const char* host;
    QList<BlockList> lists;
    Set limits;
    Set orgApps;
    Set orgSites;
    std::optional<Set> orgAllowOnly;
    BlockReason expected;
};

TEST(SiteBlockReason, FirstRuleThatAppliesWins)
{
    const auto adult = category("category.adult", {"adult.example"});
    const auto gambling = category("category.gambling", {"bet.example"});
    const auto social = category("category.social", {"social.example"});
    const std::optional<Set> noAllowOnly;

    const ReasonCase cases[] = {
        {"adult before the organisation", "adult.example", {listOf({}, {adult})}, {"adult.example"},
         {"adult.example"}, {"adult.example"}, Set{}, BlockReason::filtered},
        {"gambling subdomain", "www.live.bet.example", {listOf({}, {social, gambling})}, {}, {}, {}, noAllowOnly,
         BlockReason::gambling},
        {"gambling of a later list before sites of an earlier one", "bet.example",
         {listOf({"bet.example"}), listOf({}, {gambling})}, {}, {}, {}, noAllowOnly, BlockReason::gambling},
        {"adult name key alone does not match other hosts", "social.example", {listOf({}, {adult, social})}, {}, {},
         {}, noAllowOnly, BlockReason::category},
        {"organisation app before its sites", "chat.example", {}, {}, {"chat.example"}, {"chat.example"},
         noAllowOnly, BlockReason::orgApp},
        {"organisation site", "m.news.example", {}, {"news.example"}, {}, {"news.example"}, noAllowOnly,
         BlockReason::orgSite},
        {"outside the organisation's allow-only set, though a session blocks it", "news.example",
         {listOf({"news.example"})}, {}, {}, {}, Set{"school.example"}, BlockReason::orgSite},
        {"an empty allow-only set leaves everything out", "school.example", {}, {}, {}, {}, Set{},
         BlockReason::orgSite},
        {"inside the organisation's allow-only set", "www.school.example", {listOf({"school.example"})}, {}, {}, {},
         Set{"school.example"}, BlockReason::site},
        {"tripped limit before the session", "video.example", {listOf({"video.example"})}, {"video.example"}, {},
         {}, noAllowOnly, BlockReason::limit},
        {"no block list", "video.example", {}, {}, {}, {}, noAllowOnly, BlockReason::category},
        {"other category", "social.example", {listOf({"social.example"}, {social})}, {}, {}, {}, noAllowOnly,
         BlockReason::category},
        {"site, host normalised", "HTTPS://WWW.Video.Example./watch?v=1", {listOf({"video.example"})}, {}, {}, {},
         noAllowOnly, BlockReason::site},
        {"lists in order", "social.example", {listOf({"social.example"}), listOf({}, {social})}, {}, {}, {},
         noAllowOnly, BlockReason::site},
        {"outside a session's allow-only list", "video.example", {allowOnlyList({"school.example"})}, {}, {}, {},
         noAllowOnly, BlockReason::site},
        {"inside a session's allow-only list", "school.example", {allowOnlyList({"school.example"})}, {}, {}, {},
         noAllowOnly, BlockReason::category},
        {"same letters without a full stop", "myvideo.example", {listOf({"video.example"})}, {"video.example"},
         {"video.example"}, {"video.example"}, noAllowOnly, BlockReason::category},
    };
    for (const ReasonCase& c : cases) {
        EXPECT_EQ(BlockCounts::siteBlockReason(QString::fromUtf8(c.host), c.lists, c.limits, c.orgApps, c.orgSites,
                                               c.orgAllowOnly),
                  c.expected)
            << c.name;
    }
}

} // namespace
