/*
 * Drives the pause from its start to its outcome and checks what is recorded, which grace is
 * written and what happens to the paused application. A pause begins with present, with a link or
 * through the web bridge, and ends with continueToApp or letGo, which clear the request, its
 * target and its walk-away action. Time comes from a manual clock, so graces and the limit on
 * links are checked to the exact second or millisecond. The bridge tests cover the two ways to
 * pause a site, a page in the tab or a window over the browser, which share the same statistics.
 */
#include "MindfulPauseTestSupport.h"

#include "mindful-pause/WebPauseBridge.h"

#include <QUrlQuery>

using namespace std::chrono_literals;
using Kind = MindfulPauseStats::Event::Kind;

namespace {

// Returns a moment on the scale of PauseWorld's now, not a duration, so tests compare it with now
// plus the seconds expected.
double grace(PauseWorld& w, const QString& key)
{
    return MindfulPauseGrace::graceUntil(w.defaults(), key);
}

} // namespace

TEST(MindfulPauseCoordinatorTest, APauseRecordsItsTriggerAndTakesTheOrganisationsLength)
{
    // The organisation's length holds for the applications it lists and is raised to at least 1,
    // so 0 and -5 both give 1. An unlisted application, or a policy without a length, gets 9.
    const struct {
        std::optional<qint64> pauseSeconds;
        bool listed;
        int seconds;
    } cases[] = {{0, true, 1}, {-5, true, 1}, {30, true, 30}, {30, false, 9}, {std::nullopt, true, 9}};
    for (const auto& c : cases) {
        PauseWorld w;
        OrgMindfulPause::Policy policy;
        // The unlisted case still has a policy with an entry, so it shows that the lookup is by
        // application.
        policy.apps.insert(c.listed ? "com.example.game" : "com.other", 0);
        policy.pauseSeconds = c.pauseSeconds;
        w.setPolicy(policy);
        int published = 0;
        // Connected before present, so the count covers the whole call: one pause must publish
        // exactly once.
        QObject::connect(w.coordinator.get(), &MindfulPauseCoordinator::requestChanged, [&published] { ++published; });

        w.coordinator->present("com.example.game", false, QRectF(10, 20, 300, 200));

        ASSERT_TRUE(w.coordinator->request());
        EXPECT_EQ(w.coordinator->request()->seconds, c.seconds);
        EXPECT_EQ(w.coordinator->request()->attempts, 1) << "the trigger is logged before counting";
        EXPECT_EQ(w.coordinator->request()->windowFrame, QRectF(10, 20, 300, 200));
        EXPECT_EQ(w.stats->lifetimeTotals("com.example.game").triggers, 1);
        EXPECT_EQ(published, 1);
    }
}

// A preview skips both the trigger and the outcome, yet its grace is real: 30 seconds from now, as
// nothing is stored.
TEST(MindfulPauseCoordinatorTest, APreviewRecordsNothingButStillGrantsTheGraceOnContinue)
{
    PauseWorld w;
    w.coordinator->present("com.example.game", true);
    EXPECT_EQ(w.coordinator->attempts(), 0);
    w.coordinator->continueToApp();
    EXPECT_FALSE(w.coordinator->hasRequest());
    EXPECT_TRUE(w.stats->events().isEmpty());
    EXPECT_EQ(w.stats->lifetimeTotals(), MindfulPauseStats::Totals{});
    EXPECT_EQ(grace(w, "com.example.game"), w.now() + 30);
}

TEST(MindfulPauseCoordinatorTest, ContinueWritesTheGraceOrganisationFirstThenTheResetSeconds)
{
    const struct {
        const char* key;
        std::optional<qint64> orgGrace;
        QVariant stored;
        double expected;
    } cases[] = {
        {"com.example.game", 2, {}, 5},          // the organisation's grace, raised to 5
        {"com.example.game", 120, 300.0, 120},   // the organisation's grace wins over the stored choice
        {"com.example.atlas", 120, {}, 30},      // not in the policy, nothing stored
        {"com.example.atlas", {}, 300.0, 300},
        {"com.example.atlas", {}, "300", 30},    // a text is not a number
    };
    for (const auto& c : cases) {
        PauseWorld w;
        OrgMindfulPause::Policy policy;
        policy.apps.insert("com.example.game", 3);
        policy.graceSeconds = c.orgGrace;
        w.setPolicy(policy);
        // An invalid variant stands for no stored choice, so the key is left unwritten.
        if (c.stored.isValid())
            w.defaults().set(MindfulPauseGrace::resetSecondsKey, c.stored);

        w.coordinator->present(c.key);
        // Moves time between showing and continuing, to prove that the grace runs from the
        // continue. With 30 seconds counted from the showing, only 26 would be left here.
        w.t.clock().advance(4s);
        w.coordinator->continueToApp();

        EXPECT_EQ(grace(w, c.key), w.now() + c.expected) << c.key;
        EXPECT_EQ(w.stats->lifetimeTotals(c.key).attempts, 1);
        // The organisation's count of opens rises for its listed application and stays 0 for the
        // other, though the statistics log an attempt for both.
        EXPECT_EQ(w.org.opens(c.key, w.t.clock().now()), QString(c.key) == "com.example.game" ? 1 : 0);
    }
}

TEST(MindfulPauseCoordinatorTest, ContinueWithoutARequestRecordsAndWritesNothing)
{
    PauseWorld w;
    int published = 0;
    QObject::connect(w.coordinator.get(), &MindfulPauseCoordinator::requestChanged, [&published] { ++published; });
    w.coordinator->continueToApp();
    w.coordinator->letGo();
    // Both calls publish although there was nothing to end, so listeners must cope with a change
    // that leaves the request empty.
    EXPECT_EQ(published, 2);
    EXPECT_TRUE(w.stats->events().isEmpty());
    EXPECT_FALSE(w.defaults().keys().contains(MindfulPauseGrace::graceKey("com.example.game")));
}

TEST(MindfulPauseCoordinatorTest, TheTargetComesBackOnContinueAndStaysHiddenOnLetGo)
{
    for (const bool letGo : {false, true}) {
        PauseWorld w;
        const qint64 pid = w.t->simulatedWorkspace().launch({QString("com.example.game"), "Game"});
        // Brings the application into the state it has behind a pause: it was in use, then hidden.
        // Continue must both show and activate it.
        w.t->simulatedWorkspace().activate(pid);
        w.t->simulatedWorkspace().hide(pid);
        w.coordinator->present("com.example.game", false, std::nullopt, pid);
        letGo ? w.coordinator->letGo() : w.coordinator->continueToApp();

        const auto app = w.t->simulatedWorkspace().application(pid);
        EXPECT_EQ(app->isHidden, letGo);
        EXPECT_EQ(app->isActive, !letGo);
        // The target is dropped after either outcome, so a later pause cannot act on it.
        EXPECT_FALSE(w.coordinator->target());
        EXPECT_EQ(w.stats->events().last().kind, letGo ? Kind::letGo : Kind::continued);
    }
}

TEST(MindfulPauseCoordinatorTest, TheWalkAwayRunsOnceOnLetGoAndNeverOnContinue)
{
    PauseWorld w;
    int walks = 0;
    w.coordinator->present("web:a.b", false, std::nullopt, std::nullopt, [&walks] { ++walks; });
    w.coordinator->letGo();
    // The second call finds the action already gone; otherwise a site's tab could be closed twice.
    w.coordinator->letGo();
    EXPECT_EQ(walks, 1);

    // Continue discards the action without running it, so the let go that follows has nothing left
    // to run.
    w.coordinator->present("web:a.b", false, std::nullopt, std::nullopt, [&walks] { ++walks; });
    w.coordinator->continueToApp();
    w.coordinator->letGo();
    EXPECT_EQ(walks, 1);
    EXPECT_FALSE(w.coordinator->hasWalkAway());
}

TEST(MindfulPauseCoordinatorTest, AReplacedPauseLeavesNeitherItsTargetNorItsWalkAway)
{
    PauseWorld w;
    const qint64 browser = w.t->simulatedWorkspace().launch({QString("com.example.atlas"), "Atlas"});
    const qint64 game = w.t->simulatedWorkspace().launch({QString("com.example.game"), "Game"});
    // Puts the game in front, so a let go that still acted on the browser could show as a change
    // of the frontmost application.
    w.t->simulatedWorkspace().activate(game);
    int walks = 0;
    w.coordinator->present("web:a.b", false, std::nullopt, browser, [&walks] { ++walks; });
    const QUuid first = w.coordinator->request()->id;
    w.coordinator->present("com.example.game"); // replaces it: the first gets no outcome

    EXPECT_NE(w.coordinator->request()->id, first);
    // The second pause named no target, and the browser from the first must not be inherited.
    EXPECT_FALSE(w.coordinator->target());
    w.coordinator->letGo();
    EXPECT_EQ(walks, 0);
    // The lifetime attempts count outcomes, not showings: the replaced pause ended without one and
    // leaves 0.
    EXPECT_EQ(w.stats->lifetimeTotals("web:a.b").attempts, 0);
    EXPECT_EQ(w.t->simulatedWorkspace().frontmostApplication()->processIdentifier, game);
}

// A link may name only a guarded entry: one on the stored list or among the organisation's applications.
void guardForLinks(PauseWorld& w)
{
    // "com.example.atlas" is left out on purpose; the refused links and the test of the link limit
    // depend on it starting unguarded.
    w.guarded.save({"com.example.game", "web:news.org"});
    OrgMindfulPause::Policy policy;
    policy.apps.insert("com.netflix.Netflix", 0);
    w.setPolicy(policy);
}

TEST(MindfulPauseCoordinatorTest, PauseLinksAreReadStrictly)
{
    // The first "app" item decides: a guarded first one is taken and a later one ignored, while an
    // unguarded first one is refused even if a guarded one follows. The scheme does not matter,
    // but the host must be exactly "pause". Its case counts too, a difference that QUrl loses by
    // lowercasing hosts.
    const struct {
        const char* link;
        const char* paused; // nullptr: refused
    } cases[] = {
        {"veskruzav://pause?app=com.example.game", "com.example.game"},
        {"veskruzav://pause?x=1&app=com.example.game&app=com.example.atlas", "com.example.game"},
        {"anything://pause?app=web%3Anews.org", "web:news.org"},
        {"veskruzav://pause?app=com.netflix.Netflix", "com.netflix.Netflix"},
        {"veskruzav://pause?app=com.example.atlas", nullptr},
        {"veskruzav://pause?app=web:other.org", nullptr},
        {"veskruzav://pause?app=com.example.atlas&app=com.example.game", nullptr},
        {"veskruzav://Pause?app=com.example.game", nullptr},
        {"veskruzav://pause?app=", nullptr},
        {"veskruzav://pause?app", nullptr},
        {"veskruzav://pause", nullptr},
        {"veskruzav://pause?app=web:example", nullptr},
        {"veskruzav://pause?app=com.not.installed", nullptr},
        {"veskruzav://settings?app=com.example.game", nullptr},
        {"veskruzav://pause.evil.org?app=com.example.game", nullptr},
        {"not a link", nullptr},
    };
    for (const auto& c : cases) {
        // A new world for each link, since a pause still showing or a link taken within the same
        // second would refuse the next one for another reason.
        PauseWorld w;
        guardForLinks(w);
        EXPECT_EQ(w.coordinator->handlePauseLink(QString(c.link)), c.paused != nullptr) << c.link;
        EXPECT_EQ(w.coordinator->app(), c.paused ? QString(c.paused) : QString()) << c.link;
    }
}

TEST(MindfulPauseCoordinatorTest, ALinkIsIgnoredWhileAPauseShowsAndAtMostOneIsTakenASecond)
{
    PauseWorld w;
    guardForLinks(w);
    // Guards this application as well, so its refusals below come from the pause on screen or from
    // the time limit.
    w.guarded.add("com.example.atlas");
    const QString game = "veskruzav://pause?app=com.example.game";
    const QString atlas = "veskruzav://pause?app=com.example.atlas";
    const qint64 pid = w.t->simulatedWorkspace().launch({QString("com.example.game"), "Game"});
    int walks = 0;
    w.coordinator->present("com.example.game", false, std::nullopt, pid, [&walks] { ++walks; });
    const QUuid shown = w.coordinator->request()->id;

    // A refused link must leave the shown pause whole, including its target.
    EXPECT_FALSE(w.coordinator->handlePauseLink(atlas));
    EXPECT_EQ(w.coordinator->request()->id, shown);
    EXPECT_EQ(w.coordinator->target(), pid);

    w.coordinator->letGo();
    // Accepted with no time passed since the refusal above, so a refused link does not start the
    // one-second wait.
    EXPECT_TRUE(w.coordinator->handlePauseLink(game));
    w.coordinator->letGo();
    w.t.clock().advance(999ms);
    // One millisecond short of the limit. This refusal does not restart the wait either, because 1
    // ms later the same link is taken.
    EXPECT_FALSE(w.coordinator->handlePauseLink(atlas));
    w.t.clock().advance(1ms);
    EXPECT_TRUE(w.coordinator->handlePauseLink(atlas));
    // Two refusals and one acceptance leave a single trigger, so refused links are not recorded.
    EXPECT_EQ(w.stats->lifetimeTotals("com.example.atlas").triggers, 1);
}

TEST(MindfulPauseCoordinatorTest, DurationLabelsInEnglish)
{
    // Hours appear from 60 minutes on, and a zero remainder is dropped: 125 is 2 * 60 + 5 and
    // reads "2h 5 min", while 120 reads "2h".
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{0, "0 min"}, {59, "59 min"}, {60, "1h"}, {61, "1h 1 min"}, {125, "2h 5 min"}, {120, "2h"}};
    for (const auto& c : cases)
        EXPECT_EQ(MindfulPauseCoordinator::durationLabel(c.minutes), c.text) << c.minutes;
    EXPECT_EQ(MindfulPauseCoordinator::minutesLabel(12), "12 min");
}

TEST(WebPauseBridgeTest, ThePausePageCarriesItsItemsAsTextInOrder)
{
    PauseWorld w;
    WebPauseBridge bridge(*w.coordinator, *w.stats, w.apps);
    // The key carries the characters that would split a query, start a fragment or open a tag, to
    // show that they arrive as plain text.
    const QString key = "web:a.b&url=javascript:x#<b>";
    const QUrl tab("https://a.b/watch?v=1&list=2#t=3");
    // Comes before the address is built, because the page prints the number of attempts and must
    // include this one.
    bridge.recordTrigger(key, w.t.clock().now());

    const QUrl page = bridge.pausePageAddress(QUrl::fromLocalFile("/app/Resources/pause.html"), key, tab);

    EXPECT_EQ(page.path(), "/app/Resources/pause.html");
    // Decoding happens after the split into items: an unescaped "&" in the key would have produced
    // an extra "url" item and failed the comparison.
    const QList<QPair<QString, QString>> items = QUrlQuery(page).queryItems(QUrl::FullyDecoded);
    const QList<QPair<QString, QString>> expected{
        {"in", "Breathe in"},
        {"out", "Breathe out"},
        {"attempts", "1"},
        {"attemptsText", "Attempts to open a.b&url=javascript:x#<b> within 24 hours."},
        {"wait", "Wait for 9s"},
        {"dismiss", "I don't want to open a.b&url=javascript:x#<b>"},
        {"continue", "Continue to a.b&url=javascript:x#<b>"},
        {"url", tab.toString(QUrl::FullyEncoded)},
    };
    EXPECT_EQ(items, expected);
    // Both the key and the tab's address contain "#"; left unescaped, it would cut off the rest of
    // the query as a fragment.
    EXPECT_TRUE(page.fragment().isEmpty());
    EXPECT_EQ(w.stats->events().last().kind, Kind::triggered);
}

TEST(WebPauseBridgeTest, TheWindowFallbackTargetsTheBrowserAndClosesTheTabOnLetGo)
{
    PauseWorld w;
    WebPauseBridge bridge(*w.coordinator, *w.stats, w.apps);
    const qint64 browser = w.t->simulatedWorkspace().launch({QString("com.example.atlas"), "Atlas"});
    int closes = 0;
    EXPECT_FALSE(bridge.isPauseShown());
    // The closing action is passed as the walk-away, so it must not run until the let go below.
    bridge.presentWindow("web:a.b", browser, QRectF(0, 0, 800, 600), [&closes] { ++closes; });
    EXPECT_TRUE(bridge.isPauseShown());
    EXPECT_EQ(w.coordinator->target(), browser);
    EXPECT_EQ(w.coordinator->request()->windowFrame, QRectF(0, 0, 800, 600));
    w.coordinator->letGo();
    EXPECT_EQ(closes, 1);
    bridge.recordOutcome("web:a.b", false);
    // One trigger with two outcomes: the let go above and the one reported here with false. The 3
    // is the credit in minutes for a single let go of a site, so the false outcome adds none.
    EXPECT_EQ(w.stats->lifetimeTotals("web:a.b"), (MindfulPauseStats::Totals{1, 2, 1, 3, w.now()}));
}

TEST(WebPauseBridgeTest, AWindowForAPausePageThatCouldNotBeSteeredCountsTheAttemptOnce)
{
    PauseWorld w;
    WebPauseBridge bridge(*w.coordinator, *w.stats, w.apps);
    const qint64 browser = w.t->simulatedWorkspace().launch({QString("com.example.atlas"), "Atlas"});
    // The pause page's trigger, then its window instead.
    bridge.recordTrigger("web:a.b", w.t.clock().now());
    // The final true says that the trigger is already recorded. Without it the same visit would
    // count as two attempts.
    bridge.presentWindow("web:a.b", browser, std::nullopt, [] {}, true);
    EXPECT_EQ(w.coordinator->request()->attempts, 1);
    EXPECT_EQ(w.stats->attemptsLast24Hours("web:a.b"), 1);
    EXPECT_EQ(w.stats->lifetimeTotals("web:a.b").triggers, 1);
    // No outcome has been recorded yet, but today's figures already show one let go for one
    // trigger: an unanswered pause counts as let go.
    EXPECT_EQ(MindfulPauseRate::today(*w.stats), (MindfulPauseRate::Today{1, 1}));
    // A window of its own counts its trigger.
    w.coordinator->letGo();
    // The flag is left at its default here, so this window logs its own trigger and the count goes
    // from 1 to 2.
    bridge.presentWindow("web:a.b", browser, std::nullopt, [] {});
    EXPECT_EQ(w.coordinator->request()->attempts, 2);
    EXPECT_EQ(w.stats->lifetimeTotals("web:a.b").triggers, 2);
}
