#include "blocking/OrgAppliers.h"

#include "blocking/OrgPolicy.h"
#include "OrgRestrictionBuilders.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct AppliersFixture {
    Defaults& defaults() { return t->standardDefaults(); }
    std::optional<QStringList> stored(const char* key) { return defaults().stringArray(QLatin1String(key)); }

    TestPlatform t;
    OrgAppliers appliers{t->standardDefaults(), t->defaultCenter()};
    PolicyChangeCounter posts{t->defaultCenter()};
};

Restriction siteBlocking(QList<RestrictedItem> items, std::optional<bool> isEnable = std::nullopt,
                         std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    return orgRestriction("custom_site_blocking", std::move(items), isEnable, std::move(metadata));
}

} // namespace

TEST(OrgAppliers, CataloguesListTheSwitchableFeaturesInOrder)
{
    EXPECT_EQ(OrgAppliers::orgAppRuzavCatalog(),
              QStringList({"block_youtube_app", "block_instagram_app", "block_facebook_app", "block_telegram_app",
                           "block_whatsapp_app", "group_block_social_media", "group_block_vpn_tor"}));
    EXPECT_EQ(OrgAppliers::contentRuleCatalog(), QStringList({"youtube_shorts", "instagram_reels", "facebook_reels"}));
    EXPECT_EQ(OrgAppliers::featureCatalog().size(), 3 + 5 + 7);
}

TEST(OrgAppliers, CatalogueAppliersStoreKnownIdsInCatalogueOrderAndPostOnlyOnChange)
{
    using Apply = void (OrgAppliers::*)(const QStringList&);
    const struct {
        const char* label;
        Apply apply;
        const char* key;
        std::optional<QStringList> before;
        QStringList ids;
        std::optional<QStringList> after;
        int posts;
    } cases[] = {
        {"guards: order, unknown and repeated ids", &OrgAppliers::applyOrgEnabledGuards, OrgPolicy::enabledGuardsKey,
         std::nullopt, {"uninstall_prevention", "risky_word_block", "no_such_guard", "risky_word_block"},
         QStringList{"risky_word_block", "uninstall_prevention"}, 1},
        {"guards: the same again", &OrgAppliers::applyOrgEnabledGuards, OrgPolicy::enabledGuardsKey,
         QStringList{"risky_word_block", "uninstall_prevention"}, {"risky_word_block", "uninstall_prevention"},
         QStringList{"risky_word_block", "uninstall_prevention"}, 0},
        {"content rules cleared", &OrgAppliers::applyOrgContentRules, OrgPolicy::enabledContentRulesKey,
         QStringList{"youtube_shorts"}, {}, QStringList{}, 1},
        {"content rules: nothing to clear", &OrgAppliers::applyOrgContentRules, OrgPolicy::enabledContentRulesKey,
         std::nullopt, {}, std::nullopt, 0},
        {"content rules: guard ids are not content rules", &OrgAppliers::applyOrgContentRules,
         OrgPolicy::enabledContentRulesKey, std::nullopt, {"facebook_reels", "telegram_search", "youtube_shorts"},
         QStringList{"youtube_shorts", "facebook_reels"}, 1},
        {"application rules", &OrgAppliers::applyOrgBlockedApps, OrgPolicy::blockedAppsKey, std::nullopt,
         {"group_block_vpn_tor", "block_telegram_app"}, QStringList{"block_telegram_app", "group_block_vpn_tor"}, 1},
    };
    for (const auto& c : cases) {
        AppliersFixture f;
        if (c.before) {
            ASSERT_TRUE(f.defaults().set(QLatin1String(c.key), *c.before)) << c.label;
        }
        (f.appliers.*c.apply)(c.ids);
        EXPECT_EQ(f.stored(c.key), c.after) << c.label;
        EXPECT_EQ(f.posts.count, c.posts) << c.label;
        EXPECT_FALSE(f.posts.sawSender) << c.label;
    }
}

TEST(OrgAppliers, ParseHostListReadsJsonArraysOrCommaTextAsBareHosts)
{
    const struct {
        std::optional<QString> text;
        QStringList hosts;
    } cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {R"(["https://www.Example.com/some/path", "news.org"])", {"example.com", "news.org"}},
        {"a.com, b.org", {"a.com", "b.org"}},
        {",,a.com,, ,a.com", {"a.com", "a.com"}},
        {R"(["", "http://", "x.net", "x.net"])", {"x.net", "x.net"}},
        {"[]", {}},
        // Not an array of texts: read as comma-separated text.
        {R"(["a.com", 1])", {R"(["a.com")", "1]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHostList(c.text), c.hosts) << c.text.value_or("(none)").toStdString();
}

TEST(OrgAppliers, SiteRulesFollowTheModeTheItemsAndTheSwitch)
{
    using Rules = OrgAppliers::SiteRules;
    const Restriction blockList = siteBlocking({webItem("  Example.COM\t"), webItem(""), webItem(" "),
                                                orgItem(RestrictedItemType::category, "gambling"),
                                                appItem("com.example.app"), webItem("news.org", BlockingMode::quick, 5),
                                                webItem("example.com")});
    const struct {
        const char* label;
        std::optional<Restriction> restriction;
        Rules rules;
    } cases[] = {
        {"no restriction", std::nullopt, Rules{}},
        {"block list: trimmed, lower-cased, repeats kept", blockList,
         Rules{{"example.com", "news.org", "example.com"}, std::nullopt}},
        {"disabled", siteBlocking({webItem("a.com")}, false), Rules{}},
        {"allow list with blanks and capitals",
         siteBlocking({webItem("a.com")}, true,
                      RestrictionMetadata{{"site_block_mode", " AllowList\t"}, {"allowed_urls", "b.com,https://www.c.org/x"}}),
         Rules{{}, QStringList{"b.com", "c.org"}}},
        {"allow list without sites", siteBlocking({}, std::nullopt, RestrictionMetadata{{"site_block_mode", "allowlist"}}),
         Rules{{}, QStringList{}}},
        {"a line break is not a blank",
         siteBlocking({webItem("a.com")}, std::nullopt, RestrictionMetadata{{"site_block_mode", "allowlist\n"}}),
         Rules{{"a.com"}, std::nullopt}},
        {"block list named", siteBlocking({webItem("a.com")}, std::nullopt, RestrictionMetadata{{"site_block_mode", "blocklist"}}),
         Rules{{"a.com"}, std::nullopt}},
    };
    for (const auto& c : cases) {
        const Restriction* restriction = c.restriction ? &*c.restriction : nullptr;
        EXPECT_EQ(OrgAppliers::siteRulesFromRestriction(restriction), c.rules) << c.label;
    }
}

TEST(OrgAppliers, SiteRequestsAreOffOnlyWhenTheRestrictionSaysOff)
{
    const struct {
        std::optional<Restriction> restriction;
        bool allowed;
    } cases[] = {
        {std::nullopt, true},
        {siteBlocking({}), true},
        {siteBlocking({}, std::nullopt, RestrictionMetadata{{"site_requests", "OFF"}}), false},
        {siteBlocking({}, std::nullopt, RestrictionMetadata{{"site_requests", " off\t"}}), false},
        {siteBlocking({}, false, RestrictionMetadata{{"site_requests", "off"}}), false},
        {siteBlocking({}, std::nullopt, RestrictionMetadata{{"site_requests", "no"}}), true},
        {siteBlocking({}, std::nullopt, RestrictionMetadata{{"site_requests", ""}}), true},
    };
    for (const auto& c : cases) {
        const Restriction* restriction = c.restriction ? &*c.restriction : nullptr;
        EXPECT_EQ(OrgAppliers::siteRequestsFlag(restriction), c.allowed);
    }
}

TEST(OrgAppliers, ApplySiteRulesUsesTheFirstRestrictionAndPostsOnlyWhenTheSitesChange)
{
    AppliersFixture f;
    const QList<Restriction> restrictions{
        orgRestriction("custom_app_blocker", {webItem("ignored.com")}),
        siteBlocking({webItem("A.com"), webItem("b.com")}, std::nullopt, RestrictionMetadata{{"site_requests", "off"}}),
        siteBlocking({webItem("second.com")}),
    };
    f.appliers.applyOrgSiteRules(restrictions);
    EXPECT_EQ(f.stored(OrgPolicy::customBlockedSitesKey), QStringList({"a.com", "b.com"}));
    EXPECT_FALSE(f.defaults().contains(OrgPolicy::customAllowOnlyKey));
    EXPECT_EQ(f.defaults().value(OrgPolicy::siteRequestsKey), QVariant(false));
    EXPECT_EQ(f.posts.count, 1);

    // The same sites again: the switch is still rewritten, but nothing is posted.
    f.defaults().set(OrgPolicy::siteRequestsKey, true);
    f.appliers.applyOrgSiteRules(restrictions);
    EXPECT_EQ(f.defaults().value(OrgPolicy::siteRequestsKey), QVariant(false));
    EXPECT_EQ(f.posts.count, 1);
}

TEST(OrgAppliers, ApplySiteRulesSwitchesBetweenAllowOnlyAndBlockList)
{
    AppliersFixture f;
    const RestrictionMetadata allowNothing{{"site_block_mode", "allowlist"}, {"allowed_urls", "[]"}};
    f.appliers.applyOrgSiteRules({siteBlocking({webItem("a.com")}, std::nullopt, allowNothing)});
    EXPECT_EQ(f.stored(OrgPolicy::customAllowOnlyKey), QStringList());
    EXPECT_EQ(f.stored(OrgPolicy::customBlockedSitesKey), QStringList());
    EXPECT_EQ(f.posts.count, 1);

    // A disabled restriction blocks nothing and ends allow-only; its switch still counts.
    f.appliers.applyOrgSiteRules(
        {siteBlocking({webItem("a.com")}, false, RestrictionMetadata{{"site_requests", "off"}, {"site_block_mode", "allowlist"}})});
    EXPECT_FALSE(f.defaults().contains(OrgPolicy::customAllowOnlyKey));
    EXPECT_EQ(f.stored(OrgPolicy::customBlockedSitesKey), QStringList());
    EXPECT_EQ(f.defaults().value(OrgPolicy::siteRequestsKey), QVariant(false));
    EXPECT_EQ(f.posts.count, 2);

    // No restriction at all: the same empty result, so nothing more is posted.
    f.appliers.applyOrgSiteRules({});
    EXPECT_EQ(f.defaults().value(OrgPolicy::siteRequestsKey), QVariant(true));
    EXPECT_EQ(f.posts.count, 2);
}
