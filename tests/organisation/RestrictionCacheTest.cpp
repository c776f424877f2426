/*
 * Feeds restriction lists to an OrgRestrictionCache built on the writers of an engine fixture's
 * services and checks the settings, callbacks and feature ids that result. CacheFixture puts
 * setting changes, the child callback and the toast into one shared list, so a test can compare
 * their sequence. Setting changes are noticed through the policy notification by comparing stored
 * values, not by hooking the writers. Several tests apply more than one list to the same cache,
 * because the first list after a launch or a clear is treated differently from a later one.
 */
#include "organisation/OrgRestrictionCache.h"

#include "blocking/OrgAppliers.h"
#include "protection/UninstallProtectionManager.h"

#include "blocking/EngineTestSupport.h"
#include "blocking/OrgRestrictionBuilders.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The "org_" keys each writer keeps, in the order the cache must call the writers.
const QList<QStringList> writerKeys{
    {"org_enabled_content_rules"},
    {"org_enabled_guards"},
    {"org_blocked_apps"},
    {"org_custom_blocked_apps", "org_usage_limits", "org_custom_blocked_app_hosts", "org_custom_schedule_windows"},
    {"org_mindful_pause"},
    {"org_custom_blocked_sites", "org_custom_allow_only"},
    {"org_custom_risky_words", "org_risky_word_lists"},
};

struct CacheFixture : EngineFixture {
    explicit CacheFixture(DeviceRole role = DeviceRole::fleet)
        : EngineFixture(role)
        , cache(OrgRestrictionCache::writersOf(*services), t.clock())
    {
        // The child callback and the toast append to the same list as the key watch below;
        // separate lists would show that each ran but not which came first.
        cache.setChildApply([this](const QList<Restriction>& list) {
            childLists.append(list);
            order.append(QStringLiteral("child"));
        });
        cache.setShowToast([this](const QString& key) {
            toasts.append(key);
            order.append(QStringLiteral("toast"));
        });
        // At each policy post, note which writer's keys changed since the last one.
        keyWatch = t->defaultCenter().addObserver(QStringLiteral("veskBlockingPolicyChanged"), [this](const auto&) {
            // A writer that changes several keys is noted once in a row: if all four keys of
            // writer 3 differ at one post, the first appends "3" and the other three find it
            // already last.
            for (int i = 0; i < writerKeys.size(); ++i) {
                for (const QString& key : writerKeys[i]) {
                    const QVariant value = defaults().value(key);
                    if (value != seen.value(key)) {
                        seen.insert(key, value);
                        if (order.isEmpty() || order.last() != QString::number(i))
                            order.append(QString::number(i));
                    }
                }
            }
        });
    }

    OrgRestrictionCache cache;
    QList<QList<Restriction>> childLists;
    QStringList toasts;
    QStringList order;
    // The value each key had at the last post that changed it. It starts empty, so a key that is
    // still unset compares equal to the missing entry and does not count as a change.
    QHash<QString, QVariant> seen;
    // Keeps the observation for the fixture's life. Declared last, it is destroyed before the
    // lists its callback writes to.
    platform::ObserverToken keyWatch;
};

// 200 rows: every catalogue feature, the rows the other writers read, and rows of features no writer
// knows, with a second "custom_app_blocker" row that must be ignored.
QList<Restriction> twoHundredRestrictions()
{
    QList<Restriction> list;
    // No enabled flag is passed, and an absent flag counts as on, so these rows alone turn on
    // every guard of the catalogue.
    for (const QString& id : OrgAppliers::featureCatalog())
        list.append(orgRestriction(id, {}));
    // Two rows for one feature with different apps: the first must win, so Game ends up blocked
    // and Other stays free.
    list.append(orgRestriction("custom_app_blocker", {appItem("com.example.Game", BlockingMode::always)}));
    list.append(orgRestriction("custom_app_blocker", {appItem("com.example.Other", BlockingMode::always)}));
    list.append(orgRestriction("mindful_pause", {appItem("com.example.Chat", std::nullopt, std::nullopt,
                                                          RestrictionMetadata{{"daily_open_limit", "3"}})},
                               std::nullopt, RestrictionMetadata{{"pause_duration_seconds", "10"}}));
    list.append(orgRestriction("custom_site_blocking", {webItem("news.example.com", BlockingMode::always)}));
    list.append(orgRestriction("risky_word_block", {}, true,
                               RestrictionMetadata{{"custom_words", "[\"gamble\"]"}, {"block_high_risk", "true"}}));
    // The bound is the size of the list, not the counter, so the total is 200 however long the
    // catalogue grows, as long as the rows above stay below that.
    for (int i = 0; list.size() < 200; ++i) {
        Restriction filler = orgRestriction(QStringLiteral("other_feature_%1").arg(i), {appItem("com.example.Filler")});
        // Gives each filler its own revision as well as its own feature id, so no two of them
        // compare equal.
        filler.rev = i;
        list.append(filler);
    }
    return list;
}

} // namespace

TEST(OrgRestrictionCache, TwoHundredRestrictionsGoThroughTheWritersInOrderAndTheEngineThenBlocksTheApp)
{
    CacheFixture f;
    // The engine is started and its queued work drained before the list arrives, so the block seen
    // later comes from a change reaching a running engine, not from its first read of the
    // settings.
    f.engine->start();
    f.drain();
    const QList<Restriction> list = twoHundredRestrictions();
    ASSERT_EQ(list.size(), 200);

    f.cache.apply(list);

    // Each writer appears once, in the order of the key table, and the child callback comes after
    // the last of them. There is no toast, as this is a first list.
    EXPECT_EQ(f.order, (QStringList{"0", "1", "2", "3", "4", "5", "6", "child"}));
    EXPECT_EQ(f.childLists, QList<QList<Restriction>>{list});
    EXPECT_TRUE(f.toasts.isEmpty());
    EXPECT_EQ(f.cache.restrictions(), list);
    EXPECT_EQ(f.cache.updatedAt(), f.now());
    EXPECT_EQ(f.defaults().stringArray("org_custom_blocked_apps"), QStringList{"com.example.Game"});
    EXPECT_EQ(f.defaults().stringArray("org_enabled_guards"), OrgAppliers::guardCatalog());

    // The engine's decision is read only after its queued work has been drained; the settings
    // checked above are already in place when apply returns.
    f.drain();
    EXPECT_TRUE(f.engine->decision().blocked.contains("com.example.Game"));
    EXPECT_FALSE(f.isRunning(f.launch("com.example.Game")));
    EXPECT_EQ(f.shield.subjectsAndReasons(),
              (QList<std::pair<QString, BlockReason>>{{"com.example.Game", BlockReason::orgApp}}));
    // Other was named only in the ignored second row, so it keeps running, which shows that rows
    // of one feature are not merged.
    EXPECT_TRUE(f.isRunning(f.launch("com.example.Other")));
}

TEST(OrgRestrictionCache, TheToastShowsOnlyWhenALaterListDiffers)
{
    CacheFixture f;
    const QList<Restriction> list{orgRestriction("uninstall_prevention", {}),
                                  orgRestriction("custom_app_blocker", {appItem("com.example.Game")})};
    QSignalSpy changed(&f.cache, &OrgRestrictionCache::restrictionsChanged);

    f.cache.apply(list); // the first list after launch: no toast
    EXPECT_TRUE(f.toasts.isEmpty());
    // Compared after later calls: an unchanged count of policy posts stands for no key having been
    // written.
    const int postsAfterFirst = f.posts;

    f.cache.apply(list); // the same list: no toast, no key written
    EXPECT_TRUE(f.toasts.isEmpty());
    EXPECT_EQ(f.posts, postsAfterFirst);

    QList<Restriction> newRev = list;
    // The revision takes part in the comparison of lists, so this copy differs from the cached
    // one, yet the writers derive the same values from it and post nothing.
    newRev[1].rev = 7; // only a revision: the toast, though no key changes
    f.cache.apply(newRev);
    EXPECT_EQ(f.toasts, QStringList{"Settings updated"});
    EXPECT_EQ(f.posts, postsAfterFirst);

    f.cache.apply({}); // everything lifted: the toast, and every writer derives empty settings
    EXPECT_EQ(f.toasts, (QStringList{"Settings updated", "Settings updated"}));
    EXPECT_EQ(f.defaults().stringArray("org_enabled_guards"), QStringList{});
    EXPECT_EQ(f.defaults().stringArray("org_custom_blocked_apps"), QStringList{});
    // The toast comes last, after the settings have been written, so they are already in force
    // when the user is told.
    EXPECT_EQ(f.order.last(), "toast");
    // Four calls, four signals: the signal also fires for the repeated list, so a listener cannot
    // take it as proof of a difference.
    EXPECT_EQ(changed.count(), 4);
}

// The first row of a feature decides even when it is off, and the result follows the catalogue
// rather than the list: rows for VPN, Shorts, Shorts and DNS come out as Shorts, DNS, VPN.
TEST(OrgRestrictionCache, EnabledFeatureIdsFollowTheFirstRowOfEachCatalogueFeature)
{
    Restriction noFeature = orgRestriction("x", {});
    noFeature.featureId.reset();
    const struct {
        const char* name;
        QList<Restriction> list;
        QStringList expected;
    } cases[] = {
        {"absent isEnable counts as on", {orgRestriction("uninstall_prevention", {})}, {"uninstall_prevention"}},
        {"an off row then an on row: off",
         {orgRestriction("risky_word_block", {}, false), orgRestriction("risky_word_block", {}, true)},
         {}},
        {"an on row then an off row: on",
         {orgRestriction("risky_word_block", {}, true), orgRestriction("risky_word_block", {}, false)},
         {"risky_word_block"}},
        {"outside the catalogue never counts", {orgRestriction("custom_app_blocker", {}, true)}, {}},
        {"a row without a feature id never counts", {noFeature}, {}},
        {"catalogue order, once each",
         {orgRestriction("group_block_vpn_tor", {}), orgRestriction("youtube_shorts", {}),
          orgRestriction("youtube_shorts", {}), orgRestriction("dns_change_prevention", {})},
         {"youtube_shorts", "dns_change_prevention", "group_block_vpn_tor"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrgRestrictionCache::enabledFeatureIds(c.list), c.expected) << c.name;
}

TEST(OrgRestrictionCache, LeavingTheOrganisationOrChangingRoleForgetsTheList)
{
    CacheFixture f;
    // The cache is wired by hand here to the two events that must empty it: the clearing of the
    // policy and a change of role.
    f.services->orgPolicy.setRestrictionCacheClearer([&] { f.cache.clear(); });
    QObject::connect(f.roleState.get(), &DeviceRoleState::roleChanged, &f.cache, &OrgRestrictionCache::onRoleChanged);
    UninstallProtectionManager::Hooks hooks;
    // The hook asks the cache on every call, so the protection manager follows each apply and
    // clear below. No value means no list is known, which is different from a known list that is
    // empty.
    hooks.restrictionFeatureIds = [&] { return f.cache.restrictionFeatureIds(); };
    std::unique_ptr<UninstallProtectionManager> protection = UninstallProtectionManager::create(f.t.platform(), hooks);

    EXPECT_EQ(f.cache.restrictionFeatureIds(), std::nullopt); // nothing pulled yet: no early release
    EXPECT_FALSE(protection->canReleaseUninstallProtection());

    // An organisation that does not require protection lets a fleet Mac release it.
    f.cache.apply({orgRestriction("youtube_shorts", {})});
    EXPECT_TRUE(protection->canReleaseUninstallProtection());

    // The Mac becomes a child's: what the organisation allowed no longer answers for the parent.
    ASSERT_TRUE(f.roleState->setRole(DeviceRole::familyChild));
    EXPECT_EQ(f.cache.restrictionFeatureIds(), std::nullopt);
    // The plain list reads as empty after a clear, just as an applied empty list would; only the
    // optional ids and the update time tell the two apart.
    EXPECT_TRUE(f.cache.restrictions().isEmpty());
    EXPECT_FALSE(protection->canReleaseUninstallProtection());

    // The parent's list requires protection; then the Mac leaves: the list goes with the policy keys.
    f.cache.apply({orgRestriction("uninstall_prevention", {})});
    EXPECT_EQ(f.cache.restrictionFeatureIds(), QStringList{"uninstall_prevention"});
    EXPECT_TRUE(protection->orgRequiresUninstallProtection());
    f.services->orgPolicy.clearOrgPolicy();
    EXPECT_EQ(f.cache.restrictionFeatureIds(), std::nullopt);
    EXPECT_EQ(f.cache.updatedAt(), std::nullopt);
    EXPECT_FALSE(protection->orgRequiresUninstallProtection());
    // The list was equally absent after the role change, where release was refused, so a missing
    // list does not settle the answer by itself.
    EXPECT_TRUE(protection->canReleaseUninstallProtection()); // the personal rule

    // The next pull after a clear is a first pull again: no toast.
    f.cache.apply({orgRestriction("youtube_shorts", {})});
    // Covers all three lists of this test: each was the first after the start or after a clear, so
    // none was compared with an older one.
    EXPECT_TRUE(f.toasts.isEmpty());
}
