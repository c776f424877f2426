/*
 * Checks how the restrictions a parent set become the sessions and limits stored on a child's Mac.
 * A pull depends on the device role and on no local edit being pending; parentItems then picks the
 * items that count here, and the result is the parent's stored model, if it still matches them, or
 * one built by modelFromItems. The pull and the stores work on the same defaults and manual clock,
 * and results are read back through new stores. Tests of parentItems, itemKey, comparisonKeys and
 * modelJSON call these functions directly and need no stored state.
 */
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/AppLimitStore.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"
#include "parental-child/ChildBlockerPull.h"
#include "parental-child/ChildBlockerState.h"

#include "support/LogCapture.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace ChildBlocker;

namespace {

// The id comes from the value alone, so the same value gives the same id in two lists. With a
// duration an item counts as a usage limit, without one as a block.
RestrictedItem restrictedItem(RestrictedItemType type, const QString& value, std::optional<BlockingMode> mode = std::nullopt,
                              std::optional<qint64> duration = std::nullopt)
{
    RestrictedItem item;
    item.id = QStringLiteral("item-") + value;
    item.type = type;
    item.value = value;
    item.blockingMode = mode;
    item.duration = duration;
    return item;
}

RestrictedItem appItem(const QString& value, std::optional<QString> platform = std::nullopt)
{
    RestrictedItem item = restrictedItem(RestrictedItemType::app, value, BlockingMode::always);
    // An empty platform still creates the metadata entry, which the tests below treat differently
    // from no platform at all.
    if (platform)
        item.metadata = RestrictionMetadata{{"platform", *platform}};
    return item;
}

// isEnable stays unset unless given: a restriction without a switch counts as on.
Restriction restriction(const QString& featureId, QList<RestrictedItem> items, std::optional<bool> isEnable = std::nullopt,
                        std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    Restriction r;
    r.id = featureId + QStringLiteral("-id");
    r.featureId = featureId;
    r.isEnable = isEnable;
    r.restrictedItems = std::move(items);
    r.metadata = std::move(metadata);
    return r;
}

QStringList valuesOf(const QList<RestrictedItemInput>& items)
{
    QStringList values;
    for (const RestrictedItemInput& item : items)
        values << item.value;
    return values;
}

class PullTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(roles.setRole(DeviceRole::familyChild)); }

    // Reads through a new store each time, so a test sees what was really saved and not what
    // another store object holds in memory.
    QList<PCSchedule> storedSchedules() { return ScheduleStore(defaults(), platform->defaultCenter(), clock(), link).schedules(); }
    QList<AppLimit> storedLimits() { return AppLimitStore(defaults(), clock(), link).limits(); }
    void storeSchedules(QList<PCSchedule> schedules)
    {
        // The store is given the link, so saving here during an unlock counts as a local edit and
        // leaves a push pending.
        ScheduleStore store(defaults(), platform->defaultCenter(), clock(), link);
        store.setSchedules(std::move(schedules));
        store.save();
    }
    void storeLimits(QList<AppLimit> limits)
    {
        AppLimitStore store(defaults(), clock(), link);
        store.setLimits(std::move(limits));
        store.save();
    }
    // How many times the schedules were saved since the test began.
    int scheduleSaves() const { return m_scheduleSaves; }

    platform::Defaults& defaults() { return platform->standardDefaults(); }
    platform::ManualClock& clock() { return platform.clock(); }

    // Built from top to bottom: roles needs platform and unlock, link needs roles, state needs
    // link, and pull needs state and roles. Reordering them would hand over objects not yet built.
    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    ChildBlockerLink link{&roles};
    ChildBlockerState state{link};
    ChildBlockerPull pull{state, roles, platform->standardDefaults(), platform->defaultCenter(), platform.clock()};

private:
    int m_scheduleSaves = 0;
    platform::ObserverToken m_observer = platform->defaultCenter().addObserver(
        ScheduleStore::didChangeNotification, [this](const platform::Notification&) { ++m_scheduleSaves; });
};

const QList<Restriction> gameBlocked{restriction("custom_app_blocker", {appItem("com.game")})};

} // namespace

TEST_F(PullTest, OnlyAFamilyChildsMacWithoutAPendingEditTakesTheParentsItems)
{
    // A session of the child's own: only the value is set, and the default mode is enough for
    // modelFromItems to build a session from it.
    const PCSchedule own = modelFromItems(ParentItems{{[] {
                                                          RestrictedItemInput item;
                                                          item.value = "com.own";
                                                          return item;
                                                      }()}},
                                          clock().now(), clock().timeZone(), {})
                               .schedules.first();
    storeSchedules({own});
    const int before = scheduleSaves();

    for (DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
        ASSERT_TRUE(roles.setRole(role));
        pull.apply(gameBlocked);
        // A refused pull leaves no trace: the sessions stay, and neither the parent's items nor a
        // fingerprint is recorded.
        EXPECT_EQ(storedSchedules(), QList<PCSchedule>{own});
        EXPECT_EQ(state.lastParentItems(), ParentItems{});
        EXPECT_FALSE(state.lastFingerprint());
    }

    ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
    unlock.adopt(QStringLiteral("parent"), 900);
    storeSchedules({own}); // a local edit while unlocked: pending
    ASSERT_TRUE(link.localPushPending());
    pull.apply(gameBlocked);
    EXPECT_EQ(storedSchedules(), QList<PCSchedule>{own});
    EXPECT_EQ(state.lastParentItems(), ParentItems{});
    EXPECT_FALSE(state.lastFingerprint());
    // The one extra save is the test's own edit during the unlock, so none of the three pulls
    // saved anything.
    EXPECT_EQ(scheduleSaves(), before + 1);
}

TEST_F(PullTest, TheParentsRestrictionsOwnTheSessionsAndLimitsCompletely)
{
    pull.apply(gameBlocked);
    ASSERT_EQ(storedSchedules().size(), 1);
    EXPECT_EQ(storedSchedules().first().targets.apps, QSet<QString>{"com.game"});
    EXPECT_EQ(valuesOf(state.lastParentItems().appItems), QStringList{"com.game"});

    // This list names neither the app blocker nor the site blocker. Their absence means the parent
    // blocks nothing, so what the first pull stored is removed rather than kept.
    pull.apply({restriction("mindful_pause", {appItem("com.other")})});
    EXPECT_TRUE(storedSchedules().isEmpty());
    EXPECT_TRUE(storedLimits().isEmpty());
    EXPECT_EQ(state.lastParentItems(), ParentItems{});
}

TEST_F(PullTest, AnUnchangedPullWritesNothingAndALocallyTrippedLimitKeepsItsState)
{
    // The duration of 30 makes this a limit instead of a session, hence the one stored limit
    // below.
    const QList<Restriction> limited{
        restriction("custom_app_blocker", {restrictedItem(RestrictedItemType::app, "com.game", BlockingMode::always, 30)})};
    pull.apply(limited);
    const int saves = scheduleSaves();
    ASSERT_EQ(storedLimits().size(), 1);

    // The limit trips on this Mac.
    QList<AppLimit> tripped = storedLimits();
    // These two fields come from this Mac; the parent's restriction carries neither, so a limit
    // simply rebuilt from it would lose them.
    tripped[0].blockedUntilDate = clock().now().addSecs(3600);
    tripped[0].startedCounting = UsageBaseline{"2026-01-05", 12};
    storeLimits(tripped);
    // Without a fingerprint the pull cannot lean on having seen this list before and has to
    // compare it with what is stored.
    state.setLastFingerprint(std::nullopt);

    pull.apply(limited);
    EXPECT_EQ(scheduleSaves(), saves);
    EXPECT_TRUE(state.lastFingerprint().has_value());
    EXPECT_EQ(storedLimits(), tripped);

    // A limit whose identifier changed loses them.
    pull.apply({restriction("custom_app_blocker",
                            {restrictedItem(RestrictedItemType::app, "com.other", BlockingMode::always, 30)})});
    ASSERT_EQ(storedLimits().size(), 1);
    EXPECT_FALSE(storedLimits().first().blockedUntilDate);
    EXPECT_FALSE(storedLimits().first().startedCounting);
}

TEST_F(PullTest, TheFirstRestrictionOfAFeatureDecidesEvenWhenItIsSwitchedOff)
{
    // The organisation's appliers read a feature from its first restriction alone; the child's pull does
    // the same, so one list never means two things.
    const ParentItems items = parentItems({
        restriction("custom_app_blocker", {appItem("com.off")}, false),
        restriction("custom_app_blocker", {appItem("com.later")}, true),
        restriction("custom_site_blocking", {restrictedItem(RestrictedItemType::web, "off.com")}, false),
        restriction("custom_site_blocking", {restrictedItem(RestrictedItemType::web, "later.com")}, true),
    });
    // Both features start with a switched-off restriction, so com.later and later.com are not
    // reached even though they are on.
    EXPECT_EQ(items, ParentItems{});

    const ParentItems on = parentItems({
        restriction("custom_app_blocker", {appItem("com.first")}),
        restriction("custom_app_blocker", {appItem("com.later")}),
        restriction("custom_site_blocking", {restrictedItem(RestrictedItemType::web, "first.com")}, true),
    });
    // com.later has no switch and so counts as on, yet only the first restriction is used; the two
    // are not merged.
    EXPECT_EQ(valuesOf(on.appItems), QStringList{"com.first"});
    EXPECT_EQ(valuesOf(on.siteItems), QStringList{"first.com"});
}

TEST_F(PullTest, LimitsKeptWhileTheParentSwitchedThemOffAreNotInForce)
{
    const QList<Restriction> kept{
        restriction("custom_app_blocker", {restrictedItem(RestrictedItemType::app, "com.game", BlockingMode::always, 30),
                                           restrictedItem(RestrictedItemType::app, "com.chat", BlockingMode::always)}),
        restriction("usage_limit_blocker", {}, false),
    };
    // The limits switch drops com.game, which has a duration of 30, and leaves com.chat, a plain
    // block without one.
    EXPECT_EQ(valuesOf(parentItems(kept).appItems), QStringList{"com.chat"});

    // Switched on again (or never switched), the same limit is in force.
    QList<Restriction> on = kept;
    on[1].isEnable = true;
    EXPECT_EQ(valuesOf(parentItems(on).appItems), (QStringList{"com.game", "com.chat"}));
    EXPECT_EQ(valuesOf(parentItems({kept.first()}).appItems), (QStringList{"com.game", "com.chat"}));
}

TEST_F(PullTest, LimitsStayInForceWhileTheAppBlockerIsSwitchedOff)
{
    // The limits have their own switch; the application blocker's switch governs its blocks only.
    RestrictedItem elsewhere = restrictedItem(RestrictedItemType::app, "com.phone", BlockingMode::always, 20);
    elsewhere.metadata = RestrictionMetadata{{"platform", "ios"}};
    const QList<RestrictedItem> items{restrictedItem(RestrictedItemType::app, "com.game", BlockingMode::always, 30),
                                      restrictedItem(RestrictedItemType::app, "com.chat", BlockingMode::always),
                                      restrictedItem(RestrictedItemType::web, "quick.com", BlockingMode::quick),
                                      elsewhere};
    const struct {
        std::optional<bool> limitsSwitch;
        QStringList taken;
    } cases[] = {
        {std::nullopt, {"com.game"}},
        {true, {"com.game"}},
        {false, {}},
    };
    for (const auto& c : cases) {
        QList<Restriction> restrictions{restriction("custom_app_blocker", items, false)};
        if (c.limitsSwitch)
            restrictions << restriction("usage_limit_blocker", {}, *c.limitsSwitch);
        // With the blocker off, only limits can remain. com.chat has no duration, quick.com is a
        // quick block and com.phone, though a limit, is meant for ios, so com.game is what is left
        // unless the limits are off too.
        EXPECT_EQ(valuesOf(parentItems(restrictions).appItems), c.taken)
            << (c.limitsSwitch ? (*c.limitsSwitch ? "limits on" : "limits off") : "no limits switch");
    }
}

TEST_F(PullTest, TheAppBlockerTakesTheItemsMeantForThisMac)
{
    // The platform is split at commas and a piece has to equal macos exactly. In "ios, macos" the
    // piece keeps its leading space and fails, MacOS fails on case, and the empty piece in
    // "ios,,macos" does no harm. No platform at all means the item is for this Mac; an empty one
    // does not.
    const struct {
        std::optional<QString> platform;
        bool taken;
    } cases[] = {
        {std::nullopt, true}, {"macos", true},  {"ios,macos", true}, {"ios,,macos", true},
        {"ios, macos", false}, {"MacOS", false}, {"", false},         {"ios", false},
    };
    for (const auto& c : cases) {
        const ParentItems items = parentItems({restriction("custom_app_blocker", {appItem("com.a", c.platform)})});
        EXPECT_EQ(items.appItems.size(), c.taken ? 1 : 0) << c.platform.value_or("(none)").toStdString();
    }
    // Of the web items the app blocker takes the quick and the scheduled one; those with the
    // always mode or no mode are left out, as is the category.
    const ParentItems mixed = parentItems({restriction(
        "custom_app_blocker", {restrictedItem(RestrictedItemType::web, "always.com", BlockingMode::always),
                               restrictedItem(RestrictedItemType::web, "none.com"),
                               restrictedItem(RestrictedItemType::web, "quick.com", BlockingMode::quick),
                               restrictedItem(RestrictedItemType::web, "sched.com", BlockingMode::schedule),
                               restrictedItem(RestrictedItemType::category, "games")})});
    EXPECT_EQ(valuesOf(mixed.appItems), (QStringList{"quick.com", "sched.com"}));
}

TEST_F(PullTest, TheSiteModeIsAnAllowListOnlyWhenItSaysSo)
{
    // Spaces and tabs around the mode and its case are ignored, but a trailing newline is not
    // trimmed and makes it an unknown mode. Allowed URLs are reduced to their lower-case host. An
    // allow list without URLs is an empty list, not a missing one.
    const struct {
        std::optional<QString> mode;
        std::optional<QString> urls;
        std::optional<QStringList> allowed;
    } cases[] = {
        {" AllowList\t", R"(["school.org","https://Wiki.org/x"])", QStringList{"school.org", "wiki.org"}},
        {"allowlist", std::nullopt, QStringList{}},
        {"allow", R"(["school.org"])", std::nullopt},
        {"allowlist\n", R"(["school.org"])", std::nullopt},
        {std::nullopt, R"(["school.org"])", std::nullopt},
    };
    for (const auto& c : cases) {
        RestrictionMetadata metadata;
        if (c.mode)
            metadata.insert("site_block_mode", *c.mode);
        if (c.urls)
            metadata.insert("allowed_urls", *c.urls);
        const ParentItems items = parentItems({restriction(
            "custom_site_blocking", {restrictedItem(RestrictedItemType::web, "blocked.com")}, true, metadata)});
        SCOPED_TRACE(c.mode.value_or("(none)").toStdString());
        EXPECT_EQ(items.allowedURLs, c.allowed);
        // An allow list replaces the blocked sites, so blocked.com is dropped; in the other cases
        // it stays.
        EXPECT_EQ(items.siteItems.size(), c.allowed ? 0 : 1);
    }
    // An empty allow list is still a mode of its own.
    ParentItems allowNone;
    allowNone.allowedURLs = QStringList{};
    // The mode itself gives a key, so allowing nothing and blocking nothing compare as different.
    // No item here has a time, so an invalid QDateTime is enough.
    EXPECT_EQ(comparisonKeys(allowNone, QDateTime()), QStringList{"M:allowlist"});
    EXPECT_TRUE(comparisonKeys(ParentItems{}, QDateTime()).isEmpty());
}

TEST_F(PullTest, ItemKeysIgnoreEndedInstantBlocksAndNamesOfSchedules)
{
    const QDateTime now = clock().now();
    RestrictedItemInput running;
    running.type = RestrictedItemType::app;
    running.value = "Com.Game";
    running.blockingMode = BlockingMode::quick;
    // The duration is in minutes: this block began 60 s ago and lasts 300 s, so it is still
    // running. The ended one began 600 s ago.
    running.startTimestamp = now.addSecs(-60).toString(Qt::ISODate);
    running.duration = 5;
    RestrictedItemInput ended = running;
    ended.startTimestamp = now.addSecs(-600).toString(Qt::ISODate);
    RestrictedItemInput fractional = running;
    fractional.startTimestamp = now.addSecs(-60).toString(Qt::ISODateWithMs);
    RestrictedItemInput unparsable = running;
    unparsable.startTimestamp = "yesterday";
    RestrictedItemInput huge = running;
    // Turning this many minutes into seconds would overflow; such an item gets no key.
    huge.duration = std::numeric_limits<qint64>::max();

    const qint64 start = now.addSecs(-60).toSecsSinceEpoch();
    // Type, lower-cased value, mode, start in whole seconds and duration. Whole seconds are why
    // the fractional start below gives the same key.
    EXPECT_EQ(itemKey(running, now), QStringLiteral("APP|com.game|QUICK|%1|5").arg(start));
    EXPECT_EQ(itemKey(fractional, now), itemKey(running, now));
    EXPECT_FALSE(itemKey(ended, now));
    EXPECT_FALSE(itemKey(unparsable, now));
    EXPECT_FALSE(itemKey(huge, now));

    RestrictedItemInput scheduled;
    scheduled.type = RestrictedItemType::web;
    scheduled.value = "a.com";
    scheduled.blockingMode = BlockingMode::schedule;
    scheduled.schedules = QList<BlockScheduleInput>{
        {"Named", "08:00:00", "15:00", QList<DayOfWeek>{DayOfWeek::monday, DayOfWeek::friday}, true},
        {std::nullopt, std::nullopt, "09:00", std::nullopt, false}};
    // The name and the closing flag are absent, so changing these leaves the key alone. Times are
    // cut to hours and minutes, days are sorted by name, and the entries are sorted too: the one
    // without a start begins with a hyphen, which comes before the digit 0. The missing duration
    // shows as 0.
    EXPECT_EQ(itemKey(scheduled, now), R"(WEB|a.com|SCHEDULE|0|["-09:00-[]", "08:00-15:00-["FRIDAY", "MONDAY"]"])");

    ParentItems a;
    a.appItems = {running, ended};
    ParentItems b;
    b.appItems = {running};
    // The ended block contributes no key, so lists with and without it compare as equal.
    EXPECT_EQ(comparisonKeys(a, now), comparisonKeys(b, now));
}

TEST_F(PullTest, TheModelJSONLeavesStrictnessOutAndStopsShortOfNineThousandBytes)
{
    RestrictedItemInput limited;
    limited.value = "com.game";
    limited.duration = 20;
    RestrictedItemInput always;
    always.value = "com.always";
    Model model = modelFromItems(ParentItems{{limited, always}}, clock().now(), clock().timeZone(), {});
    ASSERT_EQ(model.schedules.size(), 1);
    ASSERT_EQ(model.limits.size(), 1);
    model.limits[0].blockedUntilDate = clock().now();
    PCSchedule strict = model.schedules[0];
    strict.isStrict = true;
    model.schedules = {strict};
    const QJsonObject json = QJsonDocument::fromJson(modelJSON(model).toUtf8()).object();
    EXPECT_TRUE(json.value("schedules").toArray().isEmpty());
    EXPECT_TRUE(json.value("limits").toArray().isEmpty());

    // Pad a session's name until the JSON has exactly the size wanted.
    const auto sized = [&](qsizetype bytes) {
        // A strict session is left out of the JSON and padding its name would add nothing, so the
        // copy is made non-strict.
        PCSchedule session = strict;
        session.isStrict = false;
        Model padded;
        padded.schedules = {session};
        const qsizetype base = QJsonDocument(padded.toJson()).toJson(QJsonDocument::Compact).size();
        // The letter x takes one byte in UTF-8 and needs no escaping, so adding bytes - base of
        // them gives the exact size; bytes has to be at least base.
        padded.schedules[0].name += QString(bytes - base, QLatin1Char('x'));
        return padded;
    };
    // 8999 bytes are still written; at 9000 the result is an empty string instead of cut-off JSON.
    EXPECT_EQ(modelJSON(sized(8999)).toUtf8().size(), 8999);
    EXPECT_TRUE(modelJSON(sized(9000)).isEmpty());
}

TEST_F(PullTest, TheParentsStoredModelIsUsedWhileItMatchesTheParentsItems)
{
    ParentItems items;
    RestrictedItemInput game;
    game.value = "com.game";
    game.blockingMode = BlockingMode::always;
    items.appItems = {game};
    Model stored = modelFromItems(items, clock().now(), clock().timeZone(), {});
    // A model built from these items names its session Always Blocked, so a different name reveals
    // that the stored model was used.
    stored.schedules[0].name = "Made on the Mac";
    stored.schedules[0].templateImageName = "moon";
    const QString json = modelJSON(stored);

    pull.apply({restriction("custom_app_blocker", {appItem("com.game")}, std::nullopt, RestrictionMetadata{{"mac_blocker_model", json}})});
    EXPECT_EQ(storedSchedules().value(0).name, "Made on the Mac");

    // Stale: the parent's items no longer match it.
    pull.apply({restriction("custom_app_blocker", {appItem("com.game"), appItem("com.new")}, std::nullopt,
                            RestrictionMetadata{{"mac_blocker_model", json}})});
    // The list now has com.new, which the stored model lacks, so the session is built from the
    // items and the custom name is gone.
    EXPECT_EQ(storedSchedules().value(0).name, "Always Blocked");

    // A switched-off app blocker's model still counts, but only one that yields no application items.
    Model empty;
    PCSchedule allowOnly = modelFromItems(ParentItems{{}, {}, QStringList{"school.org"}}, clock().now(), clock().timeZone(), {})
                               .schedules.first();
    allowOnly.name = "Named here";
    empty.schedules = {allowOnly};
    RestrictionMetadata allowMode{{"site_block_mode", "allowlist"}, {"allowed_urls", R"(["school.org"])"}};
    // The blocker is off, so com.game does not count. What remains is the allow list with
    // school.org, and the stored model describes just that, so it matches.
    pull.apply({restriction("custom_app_blocker", {appItem("com.game")}, false,
                            RestrictionMetadata{{"mac_blocker_model", modelJSON(empty)}}),
                restriction("custom_site_blocking", {}, true, allowMode)});
    EXPECT_EQ(storedSchedules().value(0).name, "Named here");
}

TEST_F(PullTest, AnOversizedOrImplausibleStoredModelIsRefusedWholeAndLoggedWithoutItsContent)
{
    RestrictedItemInput game;
    game.value = "com.game";
    game.blockingMode = BlockingMode::always;
    const Model built = modelFromItems(ParentItems{{game}}, clock().now(), clock().timeZone(), {});

    Model tooMany = built;
    tooMany.schedules[0].name = "SECRET-NAME";
    for (int i = 0; i < 257; ++i) {
        AppLimit extra;
        extra.id = QString::number(i);
        tooMany.limits << extra;
    }
    // The model must stay below the byte bound, or it would be refused for its size and the number
    // of its limits would go untested.
    ASSERT_LT(QJsonDocument(tooMany.toJson()).toJson(QJsonDocument::Compact).size(), maximumStoredModelBytes);
    Model noId = built;
    noId.schedules[0].id.clear();
    noId.schedules[0].name = "SECRET-NAME";
    Model huge = built;
    // 70 * 1024 is 71680 characters, above the bound of 65536 bytes.
    huge.schedules[0].name = "SECRET-NAME" + QString(70 * 1024, QLatin1Char('y'));
    // SECRET-NAME appears in every value, so the last check of the loop can show that the log
    // keeps the content out.
    const struct {
        QString value;
        const char* reason;
    } cases[] = {
        {QString::fromUtf8(QJsonDocument(huge.toJson()).toJson(QJsonDocument::Compact)), "larger than 65536 bytes"},
        {QString::fromUtf8(QJsonDocument(tooMany.toJson()).toJson(QJsonDocument::Compact)), "too many entries"},
        {QString::fromUtf8(QJsonDocument(noId.toJson()).toJson(QJsonDocument::Compact)), "a session without identifier"},
        {R"({"lists":[],"schedules":[{"SECRET-NAME":1}],"limits":[]})", "does not decode"},
        {"SECRET-NAME{", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        LogCapture log("vesk.parental-child");
        pull.apply({restriction("custom_app_blocker", {appItem("com.game")}, std::nullopt,
                                RestrictionMetadata{{"mac_blocker_model", c.value}})});
        const QString lines = log.finish();
        // A refusal does not stop the pull: the session is built from the parent's items, with its
        // usual name and fixed identifier.
        EXPECT_EQ(storedSchedules().value(0).name, "Always Blocked");
        EXPECT_EQ(storedSchedules().value(0).id, "alltimeScheduleId");
        EXPECT_TRUE(lines.contains(QStringLiteral("ChildBlocker: parent's blocker model refused (%1 bytes, %2)")
                                       .arg(c.value.toUtf8().size())
                                       .arg(c.reason)))
            << lines.left(300).toStdString();
        EXPECT_FALSE(lines.contains("SECRET-NAME"));
    }
}
