#include "websites/WebsiteCategory.h"
#include "websites/WebsiteItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QUuid itemId("{6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b}");
const QUuid categoryId("{a1b2c3d4-e5f6-4a5b-6c7d-8e9f0a1b2c3d}");

QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

WebsiteCategory social()
{
    return WebsiteCategory{categoryId, "category.social", "category.social.description", {"reddit.com", "x.com"}, true};
}

} // namespace

TEST(WebsiteItem, JsonRoundTripWritesUpperCaseIdsAndLeavesOutAMissingCategory)
{
    const WebsiteItem plain{itemId, "example.com", false, std::nullopt};
    const QJsonObject plainJson = plain.toJson();
    EXPECT_EQ(plainJson, parse(R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":"example.com","isFromCategory":false})"));
    EXPECT_FALSE(plainJson.contains("categoryId"));

    const WebsiteItem fromCategory{itemId, "reddit.com", true, categoryId};
    EXPECT_EQ(fromCategory.toJson().value("categoryId").toString(), "A1B2C3D4-E5F6-4A5B-6C7D-8E9F0A1B2C3D");

    for (const WebsiteItem& item : {plain, fromCategory})
        EXPECT_EQ(WebsiteItem::fromJson(item.toJson()), item);
}

TEST(WebsiteItem, ReadingAcceptsLowerCaseIdsNullCategoryAndUnknownMembers)
{
    const auto item = WebsiteItem::fromJson(parse(
        R"({"id":"6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b","domain":"a.com","isFromCategory":true,"categoryId":null,"extra":1})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, itemId);
    EXPECT_TRUE(item->isFromCategory);
    EXPECT_FALSE(item->categoryId);
}

TEST(WebsiteItem, ReadingFailsOnAMissingMemberAWrongTypeOrABadUuid)
{
    const char* const cases[] = {
        R"({"domain":"a.com","isFromCategory":false})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","isFromCategory":false})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":"a.com"})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":"a.com","isFromCategory":0})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":7,"isFromCategory":false})",
        R"({"id":"not-a-uuid","domain":"a.com","isFromCategory":false})",
        R"({"id":"{6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B}","domain":"a.com","isFromCategory":false})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":"a.com","isFromCategory":false,"categoryId":"x"})",
        R"({"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B","domain":"a.com","isFromCategory":false,"categoryId":5})",
    };
    for (const char* json : cases) {
        QString error;
        EXPECT_FALSE(WebsiteItem::fromJson(parse(json), &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
    EXPECT_FALSE(WebsiteItem::fromJson(QJsonValue("a.com")));
}

TEST(WebsiteItem, EqualityAndHashCoverAllFourFields)
{
    const WebsiteItem base{itemId, "example.com", false, std::nullopt};
    WebsiteItem otherId = base;
    otherId.id = QUuid::createUuid();
    WebsiteItem nullCategory = base;
    nullCategory.categoryId = QUuid(); // present, though null: not the same as absent
    WebsiteItem flagged = base;
    flagged.isFromCategory = true;

    for (const WebsiteItem& other : {otherId, nullCategory, flagged})
        EXPECT_NE(base, other);
    EXPECT_NE(qHash(base), qHash(nullCategory));

    const WebsiteItem copy = WebsiteItem::fromJson(base.toJson()).value();
    EXPECT_EQ(qHash(copy), qHash(base));
    EXPECT_EQ((QSet<WebsiteItem>{base, copy, otherId}).size(), 2);
}

TEST(WebsiteItem, CreateGivesAFreshRandomIdAndNoCategory)
{
    const WebsiteItem a = WebsiteItem::create("example.com");
    const WebsiteItem b = WebsiteItem::create("example.com");
    EXPECT_EQ(a.domain, "example.com");
    EXPECT_FALSE(a.isFromCategory);
    EXPECT_FALSE(a.categoryId);
    EXPECT_EQ(a.id.version(), QUuid::Random);
    EXPECT_NE(a.id, b.id);
}

TEST(WebsiteCategory, JsonRoundTripWithEveryMember)
{
    const WebsiteCategory category = social();
    EXPECT_EQ(category.toJson(), parse(R"({"id":"A1B2C3D4-E5F6-4A5B-6C7D-8E9F0A1B2C3D","nameKey":"category.social",
        "descriptionKey":"category.social.description","websites":["reddit.com","x.com"],"isEnabled":true})"));
    EXPECT_EQ(WebsiteCategory::fromJson(category.toJson()), category);

    WebsiteCategory none = category;
    none.websites.clear();
    EXPECT_EQ(WebsiteCategory::fromJson(none.toJson()), none);
}

TEST(WebsiteCategory, ReadingFailsWithoutAnyMemberOrWithAWrongType)
{
    const QJsonObject good = social().toJson();
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_FALSE(WebsiteCategory::fromJson(missing)) << key.toStdString();
    }
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"id", "A1B2"}, {"nameKey", 3}, {"descriptionKey", QJsonValue()}, {"websites", "reddit.com"},
        {"websites", QJsonArray{"reddit.com", 4}}, {"isEnabled", "true"},
    };
    for (const auto& [key, value] : wrong) {
        QJsonObject broken = good;
        broken.insert(key, value);
        QString error;
        EXPECT_FALSE(WebsiteCategory::fromJson(broken, &error)) << key;
        EXPECT_TRUE(error.startsWith("WebsiteCategory: ")) << error.toStdString();
    }
}

TEST(WebsiteCategory, EqualityComparesWebsitesInOrder)
{
    WebsiteCategory reordered = social();
    reordered.websites = {"x.com", "reddit.com"};
    EXPECT_NE(social(), reordered);
    WebsiteCategory disabled = social();
    disabled.isEnabled = false;
    EXPECT_NE(social(), disabled);
    EXPECT_EQ(social(), social());
}
