#include "blocking/BlockList.h"

#include "RecordJsonHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

WebsiteItem item(const char* domain) { return WebsiteItem::create(domain); }

WebsiteCategory newsCategory(QStringList websites, bool enabled = false)
{
    return WebsiteCategory{QUuid::createUuid(), "category.news", "category.news.description", std::move(websites), enabled};
}

QStringList domainsOf(const QList<WebsiteItem>& items)
{
    QStringList domains;
    for (const WebsiteItem& i : items)
        domains << i.domain;
    return domains;
}

} // namespace

TEST(BlockList, EmptyIsTheZeroIdListAndOnlyItDecodesEqualToIt)
{
    const auto decoded = BlockList::fromJson(parse(R"({"id":"00000000-0000-0000-0000-000000000000","name":""})"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, BlockList::empty());
    EXPECT_TRUE(BlockList::empty().id.isNull());

    BlockList fresh;
    fresh.id = QUuid::createUuid();
    EXPECT_NE(fresh, BlockList::empty());
}

TEST(BlockList, JsonRoundTripWritesTheEightCurrentKeys)
{
    BlockList list;
    list.id = QUuid::createUuid();
    list.name = "Work";
    list.apps = {"com.b.app", "com.a.app"};
    list.sites = {item("a.com")};
    list.webCategories = {newsCategory({"n.com"}, true)};
    list.exemptSites = {item("ok.a.com")};
    list.allowOnly = true;
    list.allowedSites = {item("learn.org")};

    const QJsonObject json = list.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"allowOnly", "allowedSites", "apps", "exemptSites", "id", "name", "sites",
                                        "webCategories"}));
    EXPECT_EQ(json.value("apps").toArray(), (QJsonArray{"com.a.app", "com.b.app"}));
    EXPECT_EQ(BlockList::fromJson(json), list);
    EXPECT_EQ(BlockList::decodeList(BlockList::encodeList({list, BlockList::empty()})),
              (QList<BlockList>{list, BlockList::empty()}));
}

TEST(BlockList, LegacyAllowTypeDropsTheApps)
{
    const struct {
        const char* type;
        qsizetype apps;
    } cases[] = {{R"("type":"allow",)", 0}, {R"("type":"block",)", 2}, {R"("type":"Allow",)", 2}, {"", 2}};
    for (const auto& c : cases) {
        const QByteArray json = QByteArray(R"({"id":"00000000-0000-0000-0000-000000000001","name":"x",)") + c.type
            + R"("apps":["com.a","com.b","com.a"]})";
        const auto list = BlockList::fromJson(QJsonDocument::fromJson(json).object());
        ASSERT_TRUE(list) << json.constData();
        EXPECT_EQ(list->apps.size(), c.apps) << json.constData();
    }
}

TEST(BlockList, LegacyAllowlistTurnsSitesAndCategoriesIntoExemptionsAndIsRewrittenInTheCurrentForm)
{
    const WebsiteItem a = item("a.com");
    const WebsiteItem b = item("b.com");
    QJsonObject json = parse(R"({"id":"00000000-0000-0000-0000-000000000001","name":"old","webMode":"allowlist"})");
    json.insert("sites", QJsonArray{a.toJson(), b.toJson()});
    json.insert("webCategories", QJsonArray{newsCategory({"c.com"}).toJson()});
    json.insert("exemptSites", QJsonArray{item("ignored.com").toJson()});

    const auto list = BlockList::fromJson(json);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->sites.isEmpty());
    EXPECT_TRUE(list->webCategories.isEmpty());
    EXPECT_EQ(domainsOf(list->exemptSites), (QStringList{"a.com", "b.com", "c.com"}));
    EXPECT_EQ(list->exemptSites[0], a);
    const WebsiteItem& fromCategory = list->exemptSites[2];
    EXPECT_FALSE(fromCategory.id.isNull());
    EXPECT_FALSE(fromCategory.isFromCategory);
    EXPECT_FALSE(fromCategory.categoryId);

    const QJsonObject rewritten = list->toJson();
    EXPECT_FALSE(rewritten.contains("webMode"));
    EXPECT_FALSE(rewritten.contains("type"));
    EXPECT_EQ(rewritten.value("exemptSites").toArray().size(), 3);
    EXPECT_EQ(BlockList::fromJson(rewritten), list);
}

TEST(BlockList, DecodingFailsOnMissingKeysWrongTypesAndBadElements)
{
    const char* const cases[] = {
        R"({"name":""})",
        R"({"id":"00000000-0000-0000-0000-000000000000"})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","apps":"com.a"})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","apps":[1]})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","sites":[{"domain":"a.com"}]})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","type":1})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","allowOnly":"yes"})",
        R"({"id":"00000000-0000-0000-0000-000000000000","name":"","exemptSites":{}})",
    };
    for (const char* json : cases)
        EXPECT_FALSE(BlockList::fromJson(parse(json))) << json;

    QString error;
    EXPECT_FALSE(BlockList::decodeList(R"([{"id":"00000000-0000-0000-0000-000000000000","name":""},{"name":""}])", &error));
    EXPECT_TRUE(error.contains("element 1")) << error.toStdString();
    EXPECT_FALSE(BlockList::decodeList("{}"));
    EXPECT_FALSE(BlockList::decodeList("[{"));
}

TEST(BlockList, DerivedDomainsIgnoreTheCategoryFlagAndKeepDuplicates)
{
    BlockList list;
    list.sites = {item("a.com")};
    list.webCategories = {newsCategory({"n.com", "a.com", "m.com"}, false)};
    list.exemptSites = {item("x.a.com")};
    list.allowedSites = {item("learn.org")};
    EXPECT_EQ(list.blockedDomains(), (QStringList{"a.com", "n.com", "a.com", "m.com"}));
    EXPECT_EQ(list.exemptDomains(), QStringList{"x.a.com"});
    EXPECT_EQ(list.summary(), "4 sites");

    EXPECT_EQ(list.allowedDomains(), std::nullopt);
    list.allowOnly = true;
    EXPECT_EQ(list.allowedDomains(), QStringList{"learn.org"});
    list.allowedSites.clear();
    EXPECT_EQ(list.allowedDomains(), QStringList());
}

TEST(BlockList, Summary)
{
    const struct {
        QSet<QString> apps;
        QList<WebsiteItem> sites;
        bool allowOnly;
        QList<WebsiteItem> allowed;
        const char* summary;
    } cases[] = {
        {{"com.a"}, {}, false, {}, "1 app"},
        {{"com.a", "com.b"}, {item("a.com"), item("b.com"), item("c.com")}, false, {}, "2 apps \u00B7 3 sites"},
        {{}, {item("a.com")}, false, {}, "1 site"},
        {{}, {}, true, {item("learn.org")}, "Allow only 1 site"},
        {{"com.a"}, {}, true, {item("a.org"), item("b.org")}, "1 app \u00B7 Allow only 2 sites"},
        {{}, {item("a.com")}, true, {}, "No items selected"},
        {{}, {}, false, {}, "No items selected"},
    };
    for (const auto& c : cases) {
        BlockList list;
        list.apps = c.apps;
        list.sites = c.sites;
        list.allowOnly = c.allowOnly;
        list.allowedSites = c.allowed;
        EXPECT_EQ(list.summary(), QString::fromUtf8(c.summary));
    }
}
