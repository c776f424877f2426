/*
 * Checks the rules for guard keys: which are valid, how the list is stored and announced, the
 * minutes credited for a pause, and the choice of grace length. Each test builds its own
 * PauseWorld, so stored defaults never carry over from one to the next. Changes go either through
 * the store's add and remove or straight into the defaults, the latter to produce lists that add
 * would not build. Reads then show the difference between what is stored and what counts as valid.
 */
#include "MindfulPauseTestSupport.h"

#include "mindful-pause/MindfulPauseReset.h"
#include "mindful-pause/PreventionCredit.h"

namespace {

// Counts synchronously: a change posted after the action returns is missed. The token is declared
// after the counter, so it is destroyed first and the callback's reference stays good as long as
// the token lives.
int changesPosted(PauseWorld& w, const std::function<void()>& action)
{
    int posted = 0;
    const platform::ObserverToken token = w.t->defaultCenter().addObserver(QString::fromLatin1(GuardedItemsStore::didChangeNotification),
                                                  [&posted](const platform::Notification&) { ++posted; });
    action();
    return posted;
}

} // namespace

TEST(PausedAppTest, AGuardKeyIsValidForADottedDomainOrAnInstalledApplication)
{
    PauseWorld w;
    // A web key needs a dot after the prefix and nothing more, so "web:." passes while
    // "web:example" does not. The prefix is matched with its case, and "WEB:a.b" is refused.
    const struct {
        const char* key;
        bool valid;
    } cases[] = {
        {"web:example", false},     {"web:a.b", true},       {"web:.", true},        {"web:", false},
        {"com.example.game", true}, {"com.unknown", false},  {"", false},            {"WEB:a.b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PausedApp::init(c.key, w.apps).has_value(), c.valid) << c.key;
    }
    // These items are built directly, without init, so a name must also come out for a key that
    // init refuses; the last resort is the key itself.
    EXPECT_EQ(PausedApp{"web:a.b"}.displayName(w.apps), "a.b");
    EXPECT_EQ(PausedApp{"com.example.game"}.displayName(w.apps), "Game");
    EXPECT_EQ(PausedApp{"com.unknown"}.displayName(w.apps), "com.unknown");
    // An application that runs without being installed goes by the name it runs under.
    w.t->simulatedWorkspace().launch({QStringLiteral("com.example.Social"), QStringLiteral("Social"), false});
    EXPECT_EQ(PausedApp{"com.example.Social"}.displayName(w.apps), "Social");
}

TEST(GuardedItemsStoreTest, AddKeepsOneCopyAndEverySavePostsTheChange)
{
    PauseWorld w;
    EXPECT_EQ(changesPosted(w, [&] { EXPECT_TRUE(w.guarded.add("web:example")); }), 1);
    EXPECT_EQ(changesPosted(w, [&] { EXPECT_TRUE(w.guarded.add("web:example")); }), 0);
    EXPECT_EQ(changesPosted(w, [&] { w.guarded.add("com.example.game"); }), 1);
    // Removing a key that is not there still saves and posts, unlike adding a duplicate, which
    // does neither.
    EXPECT_EQ(changesPosted(w, [&] { w.guarded.remove("com.not.stored"); }), 1);
    // Stored as asked, but never a valid item.
    EXPECT_EQ(w.guarded.items(), (QStringList{"web:example", "com.example.game"}));
    EXPECT_EQ(w.guarded.validItems(), (QStringList{"com.example.game"}));
    EXPECT_TRUE(GuardedItemsStore::guardedSites(w.defaults()).isEmpty());
}

TEST(GuardedItemsStoreTest, DuplicatesAndUnknownApplicationsAreKeptInStoredOrder)
{
    PauseWorld w;
    // Written past the store, because add would drop the second copy. Of the four entries
    // "com.gone" is not installed, which leaves three valid ones, duplicates included.
    w.defaults().set(GuardedItemsStore::guardedItemsKey,
                     QStringList{"com.example.game", "com.gone", "web:a.b", "com.example.game"});
    EXPECT_EQ(w.guarded.validItems(), (QStringList{"com.example.game", "web:a.b", "com.example.game"}));
    EXPECT_EQ(w.guarded.load().size(), 3);
    EXPECT_EQ(w.guarded.items().size(), 4);

    // One call takes out both copies.
    w.guarded.remove("com.example.game");
    EXPECT_EQ(w.guarded.storedKeys(), (QStringList{"com.gone", "web:a.b"}));

    // A single entry that is not text makes the whole list read as empty; the good "web:a.b" is
    // not salvaged.
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QVariantList{1, "web:a.b"});
    EXPECT_TRUE(w.guarded.items().isEmpty());
}

TEST(GuardedItemsStoreTest, OnAChildsMacTheParentsListIsShownAndChangesGoToTheChildSide)
{
    PauseWorld w;
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:local.one"});
    // The expected order is by key with capitals first ("Com.Beta" before "com.alpha"), and the
    // numbers 0, 2 and 1 play no part in it.
    w.setPolicy(OrgMindfulPause::Policy{{{"com.zeta", 0}, {"Com.Beta", 2}, {"com.alpha", 1}}, {}, {}});
    w.familyChild = true;

    EXPECT_EQ(w.guarded.items(), (QStringList{"Com.Beta", "com.alpha", "com.zeta"}));
    // Nothing is posted because the local list stays as it was; the request is handed on with true
    // for an addition and false for a removal.
    EXPECT_EQ(changesPosted(w, [&] { EXPECT_TRUE(w.guarded.add("com.example.game")); }), 0);
    w.guarded.remove("com.alpha");
    EXPECT_EQ(w.childSyncs, (QList<QPair<QString, bool>>{{"com.example.game", true}, {"com.alpha", false}}));
    EXPECT_EQ(w.guarded.storedKeys(), (QStringList{"web:local.one"}));
}

TEST(PreventionCreditTest, KnownApplicationsHaveTheirRowAndEverythingElseThreeMinutes)
{
    EXPECT_EQ(preventionCreditMinutes().size(), 31);
    EXPECT_EQ(creditMinutes("com.netflix.Netflix"), 5);
    EXPECT_EQ(creditMinutes("com.apple.Safari"), 4);
    EXPECT_EQ(creditMinutes("com.github.GitHubClient"), 2);
    EXPECT_EQ(creditMinutes("web:example.com"), 3);
    EXPECT_EQ(creditMinutes("com.example.game"), 3);
}

TEST(MindfulPauseResetTest, TheNearestOptionPrefersTheShorterOneOnATie)
{
    using O = MindfulPauseReset::Option;
    // 45 lies midway between 30 and 60, 180 between 60 and 300, and 600 between 300 and 900; each
    // goes to the shorter. 5000 is past the longest choice and stays there.
    const struct {
        double seconds;
        O option;
    } cases[] = {{0, O::immediately},    {25, O::immediately},  {45, O::halfMinute},   {180, O::minute},
                 {600, O::fiveMinutes},  {900, O::fifteenMinutes}, {5000, O::fifteenMinutes}};
    for (const auto& c : cases)
        EXPECT_EQ(MindfulPauseReset::nearest(c.seconds), c.option) << c.seconds;
    EXPECT_EQ(MindfulPauseReset::fromRawValue(300), O::fiveMinutes);
    // Raw values must match an option exactly; rounding is left to nearest.
    EXPECT_FALSE(MindfulPauseReset::fromRawValue(0));
    EXPECT_FALSE(MindfulPauseReset::fromRawValue(31));

    PauseWorld w;
    // The 600 is ignored while the flag is false, and with nothing stored the result is 30. With
    // the flag true it wins over the stored 300, which returns when no such value is given.
    EXPECT_EQ(MindfulPauseReset::graceInForce(w.defaults(), false, 600), 30);
    MindfulPauseReset::store(w.defaults(), O::fiveMinutes);
    EXPECT_EQ(w.coordinator->resetSeconds(), 300);
    EXPECT_EQ(MindfulPauseReset::graceInForce(w.defaults(), true, 600), 600);
    EXPECT_EQ(MindfulPauseReset::graceInForce(w.defaults(), true, std::nullopt), 300);
}
