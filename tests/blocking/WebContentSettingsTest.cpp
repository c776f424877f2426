#include "blocking/WebContentSettings.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "blocking/HostNormalization.h"
#include "blocking/InstalledApps.h"
#include "blocking/RedavPreferences.h"
#include "blocking/VpnTorGuard.h"
#include "BlockingTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Set = QSet<QString>;

// The rules over a private platform: the organisation's switches, the user's guards and the VPN list.
struct RulesFixture {
    explicit RulesFixture(DeviceRole role = DeviceRole::fleet)
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(),
                                                      unlock);
        orgPolicy = std::make_unique<OrgPolicy>(defaults(), t.clock(), DeviceRoleStore(t->keychain()), *roleState,
                                                apps, t->defaultCenter());
        rules = std::make_unique<WebContentRules>(defaults(), t.clock(), *orgPolicy, preferences, vpn);
    }

    Defaults& defaults() { return t->standardDefaults(); }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roleState;
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    std::unique_ptr<OrgPolicy> orgPolicy;
    bool blockingActive = true;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [this] { return blockingActive; }};
    VpnTorList vpn{t->standardDefaults(), t->defaultCenter(), preferences};
    std::unique_ptr<WebContentRules> rules;
};

} // namespace

TEST(WebContentSettings, BuiltInTablesHoldTheirRulesInOrderWithBareLowerCaseHosts)
{
    EXPECT_EQ(idsOf(URLPathRule::all()), QStringList({"youtube_shorts", "instagram_reels", "facebook_reels"}));
    EXPECT_EQ(URLPathRule::all().at(0),
              (URLPathRule{"youtube_shorts", "youtube.com", {"/shorts"}, "YouTube Shorts"}));
    EXPECT_EQ(URLPathRule::all().at(1).pathPrefixes, QStringList({"/reels", "/reel"}));
    EXPECT_EQ(URLPathRule::all().at(1).label, "Instagram Reels");
    EXPECT_EQ(URLPathRule::all().at(2).pathPrefixes, QStringList({"/reel", "/reels"}));
    EXPECT_EQ(URLPathRule::all().at(2).label, "Facebook Reels");

    EXPECT_EQ(idsOf(AppBlockRule::all()), QStringList({"block_youtube_app", "block_instagram_app", "block_facebook_app",
                                                     "block_telegram_app", "block_whatsapp_app"}));
    const int hostCounts[] = {2, 2, 3, 3, 1};
    const QStringList bundleIDs[] = {{"com.google.ios.youtube"},
                                     {"com.burbn.instagram"},
                                     {"com.facebook.Facebook"},
                                     {"ru.keepcoder.Telegram", "com.tdesktop.Telegram"},
                                     {"net.whatsapp.WhatsApp", "desktop.WhatsApp"}};
    for (qsizetype i = 0; i < AppBlockRule::all().size(); ++i) {
        const AppBlockRule& rule = AppBlockRule::all().at(i);
        EXPECT_EQ(rule.bundleIDs, bundleIDs[i]) << rule.id.toStdString();
        EXPECT_EQ(rule.hosts.size(), hostCounts[i]) << rule.id.toStdString();
        EXPECT_EQ(QSet<QString>(rule.hosts.begin(), rule.hosts.end()).size(), rule.hosts.size());
        for (const QString& host : rule.hosts)
            EXPECT_EQ(normalizeHost(host), host) << rule.id.toStdString();
    }
    // Each path rule's site is the site host of the application rule of the same service.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(URLPathRule::all().at(i).host, AppBlockRule::all().at(i).hosts.first());
}

TEST(WebContentSettings, WebDomainIsItsStoredTextInJsonEqualityAndHashing)
{
    const WebDomain domain{"WWW.Example.com"};
    EXPECT_EQ(QJsonDocument(domain.toJson()).toJson(QJsonDocument::Compact), R"({"domain":"WWW.Example.com"})");
    EXPECT_EQ(WebDomain::fromJson(domain.toJson()), domain);
    EXPECT_NE(domain, WebDomain{"example.com"});
    EXPECT_EQ(QSet<WebDomain>({domain, WebDomain{"WWW.Example.com"}}).size(), 1);

    QString error;
    EXPECT_FALSE(WebDomain::fromJson(QJsonObject{{"host", "a.com"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WebDomain::fromJson(QJsonValue("a.com")));
}

TEST(WebContentSettings, ActiveAppBlockRulesFollowTableOrderAndTheGroups)
{
    const struct {
        const char* label;
        QVariant stored;
        QStringList rules;
    } cases[] = {
        {"social group and one of its rules", QVariantList{"group_block_social_media", "block_youtube_app"},
         {"block_youtube_app", "block_instagram_app", "block_facebook_app", "block_telegram_app",
          "block_whatsapp_app"}},
        {"stored order does not count", QVariantList{"block_whatsapp_app", "block_youtube_app"},
         {"block_youtube_app", "block_whatsapp_app"}},
        {"VPN and Tor alone", QVariantList{"group_block_vpn_tor"}, {"group_block_vpn_tor"}},
        {"VPN and Tor comes last", QVariantList{"group_block_vpn_tor", "block_telegram_app"},
         {"block_telegram_app", "group_block_vpn_tor"}},
        {"unknown identifiers", QVariantList{"block_tiktok_app"}, {}},
        {"not an array of texts", QVariantList{"block_youtube_app", 3}, {}},
        {"absent", QVariant(), {}},
    };
    for (const auto& c : cases) {
        RulesFixture f;
        if (c.stored.isValid()) {
            ASSERT_TRUE(f.defaults().set(OrgPolicy::blockedAppsKey, c.stored)) << c.label;
        }
        EXPECT_EQ(idsOf(f.rules->activeAppBlockRules()), c.rules) << c.label;
    }
}

TEST(WebContentSettings, OrgHostsGatherRuleHostsCustomHostsAndWindowsInForce)
{
    RulesFixture f;
    f.defaults().set(OrgPolicy::blockedAppsKey, QVariantList{"group_block_vpn_tor", "block_whatsapp_app"});
    f.defaults().set(OrgPolicy::customBlockedAppHostsKey, QVariantList{"custom.example"});
    const QDateTime now = f.t.clock().now();
    f.defaults().set(OrgPolicy::customScheduleWindowsKey,
                     OrgAppBlocks::encodeWindows({
                         {instantSession("org-ended", now.addSecs(-7200), now.addSecs(-60)), {}, {"ended.example"}},
                         {instantSession("org-now", now.addSecs(-3600), now.addSecs(3600)), {}, {"a.example", "b.example"}},
                     }));

    Set ruleHosts = Set({"whatsapp.com", "custom.example"});
    const QStringList vpnHosts = f.vpn.rule().hosts;
    ruleHosts.unite(Set(vpnHosts.begin(), vpnHosts.end()));
    EXPECT_TRUE(vpnHosts.contains("nordvpn.com"));
    EXPECT_EQ(f.rules->orgRuleHosts(), ruleHosts);
    EXPECT_EQ(f.rules->orgBlockedHosts(), ruleHosts | Set({"a.example", "b.example"}));

    // Once its window has ended, nothing of it stays.
    f.t.clock().advance(std::chrono::hours(2));
    EXPECT_EQ(f.rules->orgBlockedHosts(), ruleHosts);
}

TEST(WebContentSettings, ActivePathRulesUniteOrgContentRulesWithTheUsersGuards)
{
    const struct {
        const char* label;
        QVariant orgRules;
        QStringList userGuards;
        bool blockingActive;
        QStringList rules;
    } cases[] = {
        {"org and user", QVariantList{"youtube_shorts"}, {"facebook_reels"}, true, {"youtube_shorts", "facebook_reels"}},
        {"user guards need blocking", QVariantList{"youtube_shorts"}, {"facebook_reels"}, false, {"youtube_shorts"}},
        {"both name the same rule", QVariantList{"instagram_reels"}, {"instagram_reels"}, true, {"instagram_reels"}},
        {"not path rules", QVariantList{"telegram_search", "tiktok_videos"}, {"whatsapp_status"}, true, {}},
        {"wrongly typed org value", QVariant("youtube_shorts"), {}, true, {}},
    };
    for (const auto& c : cases) {
        RulesFixture f(DeviceRole::personal);
        f.blockingActive = c.blockingActive;
        f.defaults().set(OrgPolicy::enabledContentRulesKey, c.orgRules);
        f.defaults().set(RedavPreferences::enabledGuardsKey, c.userGuards);
        EXPECT_EQ(idsOf(f.rules->activePathRules()), c.rules) << c.label;
    }
}

TEST(WebContentSettings, OrgSiteListsReadAsStoredAndAllowOnlyOnlyWhenPresent)
{
    RulesFixture f;
    EXPECT_EQ(f.rules->orgCustomBlockedSites(), Set());
    EXPECT_EQ(f.rules->orgAllowOnlySites(), std::nullopt);

    f.defaults().set(OrgPolicy::customBlockedSitesKey, QVariantList{"Casino.example", "bet.example"});
    f.defaults().set(OrgPolicy::customAllowOnlyKey, QVariantList{});
    EXPECT_EQ(f.rules->orgCustomBlockedSites(), Set({"Casino.example", "bet.example"}));
    EXPECT_EQ(f.rules->orgAllowOnlySites(), Set());

    f.defaults().set(OrgPolicy::customAllowOnlyKey, QVariantList{"school.example"});
    EXPECT_EQ(f.rules->orgAllowOnlySites(), Set({"school.example"}));
    f.defaults().remove(OrgPolicy::customAllowOnlyKey);
    EXPECT_EQ(f.rules->orgAllowOnlySites(), std::nullopt);
}

TEST(WebContentSettings, RuleTargetsServeTheOrganisationsApplicationLists)
{
    RulesFixture f;
    f.orgPolicy->setActiveAppBlockRules(
        [&f] { return WebContentRules::ruleTargets(f.rules->activeAppBlockRules()); });
    f.defaults().set(OrgPolicy::blockedAppsKey, QVariantList{"block_telegram_app"});
    EXPECT_EQ(f.orgPolicy->orgAlwaysBlockedApps(), Set({"ru.keepcoder.Telegram", "com.tdesktop.Telegram"}));
    EXPECT_EQ(f.orgPolicy->orgRuleHosts(), f.rules->orgRuleHosts());
}

TEST(WebContentSettings, AppLabelTitleFallsBackToTheBundleIdentifier)
{
    EXPECT_EQ(appLabelTitle(QString("Telegram"), "ru.keepcoder.Telegram"), "Telegram");
    EXPECT_EQ(appLabelTitle(std::nullopt, "ru.keepcoder.Telegram"), "ru.keepcoder.Telegram");
    EXPECT_EQ(appLabelTitle(QString(), "ru.keepcoder.Telegram"), "ru.keepcoder.Telegram");
}
