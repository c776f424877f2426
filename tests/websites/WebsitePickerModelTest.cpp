#include "websites/WebsitePicker.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const WebsiteCategory& pickerCategory(const char* nameKey)
{
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
        if (category.nameKey == QLatin1String(nameKey))
            return category;
    }
    static const WebsiteCategory none;
    ADD_FAILURE() << nameKey;
    return none;
}

const WebsiteCategory& catalogueCategory(const char* nameKey)
{
    for (const WebsiteCategory& category : WebsiteCategory::catalogue()) {
        if (category.nameKey == QLatin1String(nameKey))
            return category;
    }
    static const WebsiteCategory none;
    ADD_FAILURE() << nameKey;
    return none;
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QStringList domains(const QList<WebsiteItem>& items)
{
    QStringList list;
    for (const WebsiteItem& item : items)
        list << item.domain;
    return list;
}

// A block list as the block editor hands it over: a name, apps and one typed site.
QJsonObject blockList(const WebsiteTargets& targets)
{
    QJsonObject object{{"id", "6F1C0E3A-7B0F-4C53-9D2B-3C1A2E9F0B11"},
                       {"name", "Focus"},
                       {"apps", QJsonArray{"com.example.mail"}}};
    return targets.mergedInto(object);
}

// Two picker categories that share a domain, for the exemption cases.
std::pair<WebsiteCategory, WebsiteCategory> sharingPair()
{
    const QList<WebsiteCategory>& offered = WebsiteCategory::pickerCategories();
    for (const WebsiteCategory& a : offered) {
        for (const WebsiteCategory& b : offered) {
            if (a.id == b.id)
                continue;
            for (const QString& domain : a.websites) {
                if (b.websites.contains(domain))
                    return {a, b};
            }
        }
    }
    return {};
}

} // namespace

TEST(WebsitePickerRules, DroppedPartAndCleaningOfTypedAddresses)
{
    struct Case {
        const char* typed;
        const char* site; // "" when refused
        bool dropped;
    } const cases[] = {
        {"example.com", "example.com", false},
        {"https://www.Example.com/news/today", "example.com", true},
        {"https://www.example.com/", "example.com", false},
        {"https://example.com///", "example.com", false},
        {"example.com?ref=mail", "example.com", true},
        {"example.com#top", "example.com", true},
        {"  http://user@shop.example.org:8080/cart  ", "shop.example.org", true},
        {"example.com:443", "example.com", false},
        {"not a site", "", false},
        {"localhost/path", "", true},
    };
    for (const Case& c : cases) {
        const std::optional<QString> site = cleanedTypedSite(QString::fromUtf8(c.typed));
        EXPECT_EQ(site.value_or(QString()), QString::fromUtf8(c.site)) << c.typed;
        EXPECT_EQ(dropsPartOfAddress(QString::fromUtf8(c.typed)), c.dropped) << c.typed;
    }
}

TEST(WebsitePickerRules, SiteCountCountsDistinctDomainsThatAreNotExempt)
{
    const WebsiteCategory social = pickerCategory("category.social");
    ASSERT_GE(social.websites.size(), 3);
    WebsiteTargets t;
    // A typed domain that a chosen category also lists counts once; an exempt site not at all.
    t.sites = {WebsiteItem::create(social.websites[0]), WebsiteItem::create("example.com"),
               WebsiteItem::create("example.com")};
    t.setCategory(social, {social.websites[1]});
    EXPECT_EQ(t.siteCount(), social.websites.size() - 1 + 1);
    // A stored category the picker does not offer still counts.
    WebsiteCategory gambling = catalogueCategory("category.gambling");
    gambling.isEnabled = true;
    t.webCategories << gambling;
    EXPECT_EQ(t.siteCount(), social.websites.size() + gambling.websites.size());
    // Allow-only counts the distinct allowed sites only.
    t.allowOnly = true;
    EXPECT_EQ(t.siteCount(), 0);
    t.allowedSites = {WebsiteItem::create("a.org"), WebsiteItem::create("a.org"), WebsiteItem::create("b.org")};
    EXPECT_EQ(t.siteCount(), 2);
}

TEST(WebsitePickerModel, AddingAndRemovingTypedSites)
{
    WebsitePickerModel picker;
    WebsiteTargets start;
    start.sites = {WebsiteItem::create("news.example")};
    const QUuid firstId = start.sites[0].id;
    picker.open(blockList(start));

    // A full address adds only its site, at the end, with the hint; the field empties.
    picker.setQuery("HTTPS://www.Example.com/a/b?c");
    picker.addTypedSite();
    EXPECT_EQ(domains(picker.draft().sites), (QStringList{"news.example", "example.com"}));
    EXPECT_TRUE(picker.droppedPath());
    EXPECT_EQ(picker.query(), QString());
    // The hint outlives the emptied field until a character is typed.
    picker.setQuery("x");
    EXPECT_FALSE(picker.droppedPath());

    // A listed site adds nothing (same ids) and still clears the field; refused text stays.
    picker.setQuery("news.example/");
    picker.addTypedSite();
    ASSERT_EQ(picker.draft().sites.size(), 2);
    EXPECT_EQ(picker.draft().sites[0].id, firstId);
    EXPECT_FALSE(picker.droppedPath());
    EXPECT_EQ(picker.query(), QString());
    picker.setQuery("nodot");
    picker.addTypedSite();
    EXPECT_EQ(picker.query(), "nodot");
    EXPECT_EQ(picker.draft().sites.size(), 2);

    // Each new entry is a new item, not from a category.
    const WebsiteItem& added = picker.draft().sites[1];
    EXPECT_FALSE(added.id.isNull());
    EXPECT_FALSE(added.isFromCategory);
    EXPECT_FALSE(added.categoryId.has_value());

    picker.removeSite(idText(firstId));
    EXPECT_EQ(domains(picker.draft().sites), QStringList{"example.com"});
    EXPECT_EQ(picker.siteCount(), 1);
}

TEST(WebsitePickerModel, ModesKeepTheirListsAndAllowOnlyWarnsWhenEmpty)
{
    WebsitePickerModel picker;
    picker.open(blockList({}));
    const WebsiteCategory news = pickerCategory("category.news");
    picker.setQuery("blocked.example");
    picker.addTypedSite();
    picker.toggleChip(idText(news.id));
    picker.toggleOpen(idText(news.id));
    EXPECT_FALSE(picker.warns());

    picker.setAllowOnly(true);
    EXPECT_TRUE(picker.warns());
    EXPECT_TRUE(picker.isEmpty());
    EXPECT_EQ(picker.openCategory(), QString());
    EXPECT_TRUE(picker.categoryRows().isEmpty());
    picker.setQuery("docs.example/guide");
    picker.addTypedSite();
    EXPECT_FALSE(picker.warns());
    EXPECT_EQ(picker.siteCount(), 1);
    EXPECT_TRUE(picker.droppedPath());
    picker.setAllowOnly(false);
    EXPECT_FALSE(picker.droppedPath());
    EXPECT_EQ(picker.categoryRows().size(), 1);
    picker.setAllowOnly(true);

    // Save keeps both modes' lists and every other member of the block list.
    const QJsonObject saved = QJsonObject::fromVariantMap(picker.savedTargets());
    EXPECT_EQ(saved.value("name").toString(), "Focus");
    EXPECT_EQ(saved.value("apps").toArray(), QJsonArray{"com.example.mail"});
    const WebsiteTargets back = WebsiteTargets::fromBlockListJson(saved);
    EXPECT_TRUE(back.allowOnly);
    EXPECT_EQ(domains(back.sites), QStringList{"blocked.example"});
    EXPECT_EQ(domains(back.allowedSites), QStringList{"docs.example"});
    ASSERT_EQ(back.webCategories.size(), 1);
    EXPECT_EQ(back.webCategories[0].id, news.id);
    EXPECT_TRUE(back.webCategories[0].isEnabled);
    // Nothing has been written into what the picker was opened with until then.
    EXPECT_EQ(back, picker.draft());
}

TEST(WebsitePickerModel, CategoryControlsKeepSingleSitesOpen)
{
    WebsitePickerModel picker;
    picker.open(blockList({}));
    const WebsiteCategory shopping = pickerCategory("category.shopping");
    const QString id = idText(shopping.id);
    const int total = int(shopping.websites.size());
    ASSERT_GE(total, 2);

    picker.toggleChip(id);
    EXPECT_EQ(picker.siteCount(), total);
    EXPECT_EQ(picker.openCategory(), QString()); // a chip never expands
    picker.toggleOpen(id);
    EXPECT_EQ(picker.openCategory(), id);

    // Unchecking keeps the site open; the row counts what stays blocked.
    picker.toggleSite(id, shopping.websites[0]);
    EXPECT_EQ(domains(picker.draft().exemptSites), QStringList{shopping.websites[0]});
    EXPECT_EQ(picker.siteCount(), total - 1);
    const QVariantMap row = picker.categoryRows().value(0).toMap();
    EXPECT_EQ(row.value("checkedCount").toInt(), total - 1);
    EXPECT_FALSE(row.value("sites").toList().value(0).toMap().value("checked").toBool());

    // "Block all" checks them again; "Clear all" drops the category.
    picker.bulkToggle(id);
    EXPECT_TRUE(picker.draft().exemptSites.isEmpty());
    EXPECT_EQ(picker.siteCount(), total);
    picker.bulkToggle(id);
    EXPECT_TRUE(picker.draft().webCategories.isEmpty());
    EXPECT_TRUE(picker.isEmpty());
    EXPECT_EQ(picker.openCategory(), id); // kept, but no row shows it

    // Unchecking every site drops the category with its exemptions.
    picker.toggleChip(id);
    EXPECT_EQ(picker.openCategory(), QString());
    for (const QString& domain : shopping.websites)
        picker.toggleSite(id, domain);
    EXPECT_TRUE(picker.draft().webCategories.isEmpty());
    EXPECT_TRUE(picker.draft().exemptSites.isEmpty());

    // The remove button and the chip of a chosen, expanded category drop it and collapse.
    picker.toggleChip(id);
    picker.toggleOpen(id);
    picker.removeCategory(id);
    EXPECT_FALSE(picker.draft().isChosen(shopping.id));
    EXPECT_EQ(picker.openCategory(), QString());
    picker.toggleChip(id);
    picker.toggleOpen(id);
    picker.toggleChip(id);
    EXPECT_FALSE(picker.draft().isChosen(shopping.id));
    EXPECT_EQ(picker.openCategory(), QString());
}

TEST(WebsitePickerModel, AnExemptionBelongsToTheDomain)
{
    const auto [a, b] = sharingPair();
    ASSERT_FALSE(a.id.isNull()) << "the catalogue has no shared domain";
    QString shared;
    for (const QString& domain : a.websites) {
        if (b.websites.contains(domain)) {
            shared = domain;
            break;
        }
    }
    WebsitePickerModel picker;
    picker.open(blockList({}));
    picker.toggleChip(idText(a.id));
    picker.toggleChip(idText(b.id));
    picker.toggleSite(idText(a.id), shared);
    EXPECT_EQ(picker.draft().uncheckedSites(b), QStringList{shared});

    // Re-checking through the other category re-checks it in both.
    picker.toggleSite(idText(b.id), shared);
    EXPECT_TRUE(picker.draft().uncheckedSites(a).isEmpty());

    // Typing the site by hand removes its exemption.
    picker.toggleSite(idText(a.id), shared);
    picker.setQuery(shared);
    picker.addTypedSite();
    EXPECT_TRUE(picker.draft().exemptSites.isEmpty());
}

TEST(WebsitePickerModel, StoredCategoriesAreShownAsTheCatalogueHasThem)
{
    const WebsiteCategory games = pickerCategory("category.games");
    WebsiteTargets start;
    WebsiteCategory older = games;
    older.websites = {"old-games.example"};
    older.isEnabled = true;
    WebsiteCategory adult = catalogueCategory("category.adult");
    adult.isEnabled = true;
    start.webCategories = {adult, older};
    WebsitePickerModel picker;
    picker.open(blockList(start));

    // The row shows the catalogue's sites; the adult category gets no row but stays and counts.
    const QVariantList rows = picker.categoryRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("total").toInt(), games.websites.size());
    EXPECT_EQ(picker.siteCount(), 1 + adult.websites.size());

    // The first change stores the catalogue's copy, at the end.
    picker.toggleSite(idText(games.id), games.websites[0]);
    ASSERT_EQ(picker.draft().webCategories.size(), 2);
    EXPECT_EQ(picker.draft().webCategories[0], adult);
    EXPECT_EQ(picker.draft().webCategories[1].websites, games.websites);
    // Ids that are no picker category are ignored.
    picker.toggleChip(idText(adult.id));
    EXPECT_EQ(picker.draft().webCategories[0], adult);
}

TEST(SitePickerModel, AddsCleanedDomainsOnceAndRemoves)
{
    SitePickerModel picker;
    picker.open({"reddit.com"});
    struct Step {
        const char* typed;
        QStringList draft;
        const char* typedAfter;
    } const steps[] = {
        {"https://www.YouTube.com/watch?v=1", {"reddit.com", "youtube.com"}, ""},
        {"reddit.com", {"reddit.com", "youtube.com"}, ""},
        {"nodot", {"reddit.com", "youtube.com"}, "nodot"},
        {"a@b.com", {"reddit.com", "youtube.com"}, "a@b.com"},
        {"https://a@b.com", {"reddit.com", "youtube.com", "b.com"}, ""},
    };
    for (const Step& step : steps) {
        picker.setTyped(step.typed);
        picker.add();
        EXPECT_EQ(picker.draft(), step.draft) << step.typed;
        EXPECT_EQ(picker.typed(), QString::fromUtf8(step.typedAfter)) << step.typed;
    }
    picker.remove("youtube.com");
    picker.remove("reddit.com");
    picker.remove("b.com");
    EXPECT_TRUE(picker.draft().isEmpty());
}
