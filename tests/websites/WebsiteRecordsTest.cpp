/*
 * Pins down the stored form of website items and categories and the contents of the built-in
 * catalogue. Records are written with toJson and read back with fromJson, which returns an empty
 * optional and can fill in an error text when a member is missing or has the wrong type. The
 * catalogue tests then fix the identifiers, order and site counts, and tie the picker's list to
 * the catalogue's first entries.
 */
#include "websites/WebsiteCategory.h"
#include "websites/WebsiteItem.h"
#include "websites/DomainEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <tuple>

namespace {

const QUuid itemId("{6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b}");
// The same identifier as the catalogue's category.social. socialCategory() has just two sites,
// though, so it does not equal the catalogue's entry.
const QUuid categoryId("{a1b2c3d4-e5f6-4a5b-6c7d-8e9f0a1b2c3d}");

// Text that is not valid JSON yields an empty object instead of an error. A typo in a literal
// therefore looks like missing members, which matters in the tests that expect reading to fail.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

WebsiteCategory socialCategory()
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

    // fromJson returns an optional, which equals the item only when reading succeeded and the
    // fields match, so no separate check for success is needed.
    for (const WebsiteItem& item : {plain, fromCategory})
        EXPECT_EQ(WebsiteItem::fromJson(item.toJson()), item);
}

TEST(WebsiteItem, ReadingAcceptsLowerCaseIdsNullCategoryAndUnknownMembers)
{
    // An explicit null for categoryId reads as absent, not as a null QUuid. The unknown member is
    // skipped without failing the read.
    const auto item = WebsiteItem::fromJson(parse(
        R"({"id":"6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b","domain":"a.com","isFromCategory":true,"categoryId":null,"extra":1})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, itemId);
    EXPECT_TRUE(item->isFromCategory);
    EXPECT_FALSE(item->categoryId);
}

TEST(WebsiteItem, ReadingFailsOnAMissingMemberAWrongTypeOrABadUuid)
{
    // Each text breaks one rule. Types are not converted, so 0 is no substitute for false, and an
    // id in braces is refused although QUuid could parse it. categoryId may be left out, but a
    // value other than null has to be a valid id string.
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
    // A value that is no object fails as well; the error argument can be omitted.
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
    // base and copy collapse into one entry because they are equal and hash alike, while otherId
    // stays apart by its id: three inserted, two kept.
    EXPECT_EQ((QSet<WebsiteItem>{base, copy, otherId}).size(), 2);
}

TEST(WebsiteItem, CreateGivesAFreshRandomIdAndNoCategory)
{
    // The same domain twice gives two different ids, so comparing whole items or their ids does
    // not reveal a duplicate site.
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
    const WebsiteCategory category = socialCategory();
    EXPECT_EQ(category.toJson(), parse(R"({"id":"A1B2C3D4-E5F6-4A5B-6C7D-8E9F0A1B2C3D","nameKey":"category.social",
        "descriptionKey":"category.social.description","websites":["reddit.com","x.com"],"isEnabled":true})"));
    EXPECT_EQ(WebsiteCategory::fromJson(category.toJson()), category);

    // An empty site list has to be written as an empty array. If toJson left the member out,
    // reading it back would fail, since websites is required.
    WebsiteCategory none = category;
    none.websites.clear();
    EXPECT_EQ(WebsiteCategory::fromJson(none.toJson()), none);
}

TEST(WebsiteCategory, ReadingFailsWithoutAnyMemberOrWithAWrongType)
{
    const QJsonObject good = socialCategory().toJson();
    // The keys are taken from what toJson writes, so a member added there later is tested here
    // without further work.
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_FALSE(WebsiteCategory::fromJson(missing)) << key.toStdString();
    }
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"id", "A1B2"}, {"nameKey", 3}, {"descriptionKey", QJsonValue()}, {"websites", "reddit.com"},
        {"websites", QJsonArray{"reddit.com", 4}}, {"isEnabled", "true"},
    };
    // One bad element, such as the 4 among the websites, rejects the whole category instead of
    // being skipped.
    for (const auto& [key, value] : wrong) {
        QJsonObject broken = good;
        broken.insert(key, value);
        QString error;
        EXPECT_FALSE(WebsiteCategory::fromJson(broken, &error)) << key;
        // The message starts with the record's type, which tells a reader of the error which kind
        // of record could not be read.
        EXPECT_TRUE(error.startsWith("WebsiteCategory: ")) << error.toStdString();
    }
}

TEST(WebsiteCategory, EqualityComparesWebsitesInOrder)
{
    // socialCategory() returns a new value on each call, so changing this copy does not affect the
    // other comparisons.
    WebsiteCategory reordered = socialCategory();
    reordered.websites = {"x.com", "reddit.com"};
    EXPECT_NE(socialCategory(), reordered);
    WebsiteCategory disabled = socialCategory();
    disabled.isEnabled = false;
    EXPECT_NE(socialCategory(), disabled);
    EXPECT_EQ(socialCategory(), socialCategory());
}

TEST(WebsiteCatalogue, SixteenCategoriesWithTheirFixedIdentifiersAndCounts)
{
    // Stored block lists name categories by these identifiers: they never change.
    const std::tuple<const char*, const char*, int> expected[] = {
        {"A1B2C3D4-E5F6-4A5B-6C7D-8E9F0A1B2C3D", "category.social", 30},
        {"B2C3D4E5-F6A7-4B5C-6D7E-8F9A0B1C2D3E", "category.meta", 16},
        {"C3D4E5F6-A7B8-4C5D-6E7F-8A9B0C1D2E3F", "category.messaging", 30},
        {"D4E5F6A7-B8C9-4D5E-6F7A-8B9C0D1E2F3A", "category.search_engines", 20},
        {"E5F6A7B8-C9D0-4E5F-6A7B-8C9D0E1F2A3B", "category.news", 30},
        {"F6A7B8C9-D0E1-4F5A-6B7C-8D9E0F1A2B3C", "category.politics", 25},
        {"A7B8C9D0-E1F2-4A5B-6C7D-8E9F0A1B2C3D", "category.shopping", 30},
        {"B8C9D0E1-F2A3-4B5C-6D7E-8F9A0B1C2D3E", "category.tv_video", 30},
        {"C9D0E1F2-A3B4-4C5D-6E7F-8A9B0C1D2E3F", "category.sports", 30},
        {"D0E1F2A3-B4C5-4D6E-7F8A-9B0C1D2E3F4A", "category.blogs", 30},
        {"E1F2A3B4-C5D6-4E7F-8A9B-0C1D2E3F4A5B", "category.food_delivery", 30},
        {"F2A3B4C5-D6E7-4F8A-9B0C-1D2E3F4A5B6C", "category.games", 30},
        {"A3B4C5D6-E7F8-4A9B-0C1D-2E3F4A5B6C7D", "category.time_wasters", 30},
        {"B4C5D6E7-F8A9-4B0C-1D2E-3F4A5B6C7D8E", "category.dating", 30},
        {"C5D6E7F8-A9B0-4C1D-2E3F-4A5B6C7D8E9F", "category.gambling", 30},
        {"D6E7F8A9-B0C1-4D2E-3F4A-5B6C7D8E9F0A", "category.adult", 3},
    };
    const QList<WebsiteCategory>& catalogue = WebsiteCategory::catalogue();
    // Stops the test on a wrong size, because the loop below indexes the catalogue up to 15.
    ASSERT_EQ(catalogue.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const auto& [id, nameKey, count] = expected[i];
        const WebsiteCategory& category = catalogue[i];
        // Compares the text that toJson writes, so the upper-case stored form is checked along
        // with the value.
        EXPECT_EQ(category.toJson().value("id").toString(), QLatin1String(id)) << nameKey;
        EXPECT_EQ(category.nameKey, QLatin1String(nameKey));
        EXPECT_EQ(category.descriptionKey, QLatin1String(nameKey) + ".description");
        EXPECT_EQ(category.websites.size(), count) << nameKey;
        // Catalogue entries start disabled; choosing a category has to switch on a copy.
        EXPECT_FALSE(category.isEnabled) << nameKey;
        // Bare, lower-case domains (what the domain rule gives back unchanged), none twice.
        EXPECT_EQ(QSet<QString>(category.websites.begin(), category.websites.end()).size(), count) << nameKey;
        for (const QString& site : category.websites)
            EXPECT_EQ(validatedDomain(site), site) << nameKey << " " << site.toStdString();
        EXPECT_EQ(WebsiteCategory::fromJson(category.toJson()), category);
    }
    EXPECT_EQ(&WebsiteCategory::catalogue(), &catalogue); // built once
}

TEST(WebsiteCatalogue, ThePickerOffersFourteenWithoutGamblingAndAdult)
{
    const QList<WebsiteCategory>& offered = WebsiteCategory::pickerCategories();
    ASSERT_EQ(offered.size(), 14);
    EXPECT_EQ(offered.front().nameKey, "category.social");
    EXPECT_EQ(offered.back().nameKey, "category.dating");
    // The offered list must be the catalogue's first 14 entries in the same order. That works
    // because gambling and adult stand last, at indexes 14 and 15; a new category placed after
    // them would need this test rethought.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(offered[i], WebsiteCategory::catalogue()[i]);

    // A stored copy with the catalogue's id but other websites is another category.
    WebsiteCategory stored = offered.front();
    // Works on a copy, so the shared list behind offered keeps its sites.
    stored.websites.removeLast();
    EXPECT_EQ(stored.id, offered.front().id);
    EXPECT_NE(stored, offered.front());
}
