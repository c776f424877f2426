// The website pause across the browser watcher and the mindful pause: the pause page's address, the
// outcome read from the next host, the pause window when the tab cannot be steered, and what keeps a
// website from being paused.
#include "WebPauseWorld.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using browsertest::Browser;
using Kind = MindfulPauseStats::Event::Kind;

namespace {

const QString key = QStringLiteral("web:example.com");

TEST(WebPause, AGuardedSiteIsSteeredToThePausePageAndAContinueStartsTheGrace)
{
    // Both rounds share every expectation, which pins that a running emergency pass neither
    // suppresses a website pause nor changes its outcome or grace.
    for (const bool passRuns : {false, true}) {
        SCOPED_TRACE(passRuns ? "during an emergency pass" : "no emergency pass");
        WebPauseWorld w;
        w.services->emergencyPass.setActive(passRuns);
        w.guard({key});
        // Stored before the pause so that the grace opened by the continue lasts 120 seconds. It
        // differs from the 30 seconds seen where nothing is stored, so the later check proves the
        // setting is read.
        w.defaults().set(MindfulPauseGrace::resetSecondsKey, 120.0);
        const Browser b = w.launch();
        w.show(b, "https://other.example/");
        // The watcher starts on an unguarded host. With a guarded one in front it would act at
        // once, as the tests further down rely on, and the steer could not be tied to the
        // navigation that follows.
        w.start(std::nullopt);

        // The query holds a bare `&` and an encoded `%26` on purpose. Both must survive being
        // nested inside the pause page's own query, so one full decoding of the `url` item has to
        // give back exactly this text.
        const QString tab = QStringLiteral("https://news.example.com/story?a=1&b=%26");
        w.show(b, tab);
        w.advance(BrowserWatcher::scanInterval);
        ASSERT_EQ(w.steers(b).size(), 1);
        const QUrl page(w.steers(b)[0]);
        EXPECT_TRUE(w.watcher->pages().isResourcePage(page, "pause"));
        // The items come back as an ordered list, so the comparison fixes their sequence as well
        // as their names and values. The host was news.example.com, yet the texts name the guarded
        // domain example.com.
        const QList<QPair<QString, QString>> items = QUrlQuery(page).queryItems(QUrl::FullyDecoded);
        const QList<QPair<QString, QString>> expected{
            {"in", "Breathe in"},
            {"out", "Breathe out"},
            {"attempts", "1"},
            {"attemptsText", "Attempts to open example.com within 24 hours."},
            {"wait", "Wait for 9s"},
            {"dismiss", "I don't want to open example.com"},
            {"continue", "Continue to example.com"},
            {"url", tab},
        };
        EXPECT_EQ(items, expected);
        EXPECT_EQ(w.events(key), QList<Kind>{Kind::triggered});
        EXPECT_EQ(w.stats->lifetimeTotals(key).triggers, 1);
        EXPECT_FALSE(w.coordinator->hasRequest()) << "the page, not the window";

        // Nothing is settled while the page shows; the requested address coming back is a continue.
        w.show(b, page);
        // Nine seconds is the wait the page announces. Letting it run out settles nothing: the
        // visit stays pending until the tab shows another address.
        w.advance(std::chrono::seconds(9));
        EXPECT_TRUE(w.watcher->pending());
        w.show(b, tab);
        w.advance(BrowserWatcher::scanInterval);
        EXPECT_FALSE(w.watcher->pending());
        EXPECT_EQ(w.events(key), (QList<Kind>{Kind::triggered, Kind::continued}));
        EXPECT_EQ(w.stats->lifetimeTotals(key).preventions, 0);
        // The clock has not moved since the scan that noticed the continue, so the grace must end
        // at the present time plus 120 seconds. The tolerance only absorbs floating-point
        // rounding.
        EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), key), w.nowSeconds() + 120, 0.01);

        // Moving within the site, or leaving and coming back inside the grace, pauses nothing.
        for (const char* address : {"https://example.com/", "https://other.example/", "https://www.example.com/"}) {
            w.show(b, address);
            w.advance(BrowserWatcher::scanInterval);
        }
        // Steers and events accumulate from the start of the world, so an unchanged steer count of
        // one and the two earlier events mean the three addresses above added nothing.
        EXPECT_EQ(w.steers(b).size(), 1);
        EXPECT_EQ(w.events(key).size(), 2);
    }
}

TEST(WebPause, AnyHostOutsideTheGuardedSiteAfterThePageIsALetGo)
{
    WebPauseWorld w;
    w.guard({key});
    const Browser b = w.launch();
    w.show(b, "https://other.example/");
    w.start(std::nullopt);
    w.show(b, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.steers(b).size(), 1);
    w.show(b, QUrl(w.steers(b)[0]));
    // This scan lets the watcher see the pause page in the tab before the tab moves on, so the
    // next host is read as the answer to the page.
    w.advance(BrowserWatcher::scanInterval);

    w.show(b, "https://badexample.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.events(key), (QList<Kind>{Kind::triggered, Kind::letGo}));
    EXPECT_EQ(w.stats->lifetimeTotals(key).preventions, 1);
    EXPECT_EQ(MindfulPauseGrace::graceUntil(w.defaults(), key), 0) << "a let-go opens no grace";
    EXPECT_EQ(w.steers(b).size(), 1) << "badexample.com is not under example.com";

    // Coming back pauses again, and the page counts both visits.
    w.show(b, "https://example.com/again");
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.steers(b).size(), 2);
    // The first visit ended in a let-go but still counts as an attempt: one earlier trigger plus
    // this one gives 2.
    EXPECT_EQ(QUrlQuery(QUrl(w.steers(b)[1])).queryItemValue("attempts"), "2");
}

TEST(WebPause, WithoutAnAddressFieldThePauseWindowCoversTheBrowserAndALetGoClosesTheTabOnce)
{
    WebPauseWorld w;
    w.guard({key});
    const Browser b = w.launch(QStringLiteral("com.google.Chrome"), QString());
    w.show(b, "https://example.com/");
    w.start(std::nullopt);

    // No clock advance is needed, because starting the watcher with the guarded site already in
    // front raises the request directly.
    ASSERT_TRUE(w.coordinator->hasRequest());
    EXPECT_EQ(w.coordinator->app(), key);
    EXPECT_EQ(w.coordinator->attempts(), 1);
    EXPECT_EQ(w.coordinator->request()->windowFrame, std::optional<QRectF>(browsertest::windowFrame));
    EXPECT_EQ(w.coordinator->target(), std::optional<qint64>(b.pid));
    EXPECT_TRUE(w.coordinator->hasWalkAway());
    EXPECT_FALSE(w.t->simulatedWorkspace().application(b.pid)->isHidden) << "the browser is not hidden";
    EXPECT_FALSE(w.watcher->pending());

    // Another application came to the front meanwhile; letting go brings the browser back and closes
    // its tab once, 0.3 seconds later.
    const qint64 mail = w.t->simulatedWorkspace().launch({QStringLiteral("com.apple.Mail"), QStringLiteral("Mail")});
    w.t->simulatedWorkspace().activate(mail);
    w.coordinator->letGo();
    // The repeated call must have no effect. The checks below expect a single letGo event and a
    // single cmd-w even after more than two simulated seconds.
    w.coordinator->letGo();
    EXPECT_EQ(w.events(key), (QList<Kind>{Kind::triggered, Kind::letGo}));
    EXPECT_EQ(w.t->simulatedWorkspace().frontmostApplication()->processIdentifier, b.pid);
    // One millisecond short of the 300 ms delay, no key may have been sent yet. The following two
    // seconds pass the deadline with room for a mistaken second key to show up.
    w.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(w.keys(b).isEmpty());
    w.advance(std::chrono::seconds(2));
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"});

    // The next window's continue brings the browser back, starts the grace and closes nothing.
    w.watcher->rearm();
    // Rearming makes the watcher judge the tab afresh, although no new address was shown, so a
    // second request appears and its attempt count rises to 2.
    ASSERT_TRUE(w.coordinator->hasRequest());
    EXPECT_EQ(w.coordinator->attempts(), 2);
    // Mail is put in front again, otherwise the check that continuing brings the browser back
    // would hold without the coordinator doing anything.
    w.t->simulatedWorkspace().activate(mail);
    w.coordinator->continueToApp();
    EXPECT_EQ(w.t->simulatedWorkspace().frontmostApplication()->processIdentifier, b.pid);
    // No reset time is stored in this test, so the grace here is 30 seconds.
    EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), key), w.nowSeconds() + 30, 0.01);
    w.advance(std::chrono::seconds(1));
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"});
    EXPECT_FALSE(w.coordinator->hasWalkAway());
}

TEST(WebPause, AWebsiteIsNotPausedWhileAnApplicationPauseShows)
{
    WebPauseWorld w;
    const QString game = QStringLiteral("com.example.game");
    w.guard({game, key});
    // Application pauses come from a separate engine that has to be started explicitly. Without
    // it, activating the game would raise no request for the website to run into.
    w.appPause->start();
    const Browser b = w.launch();
    w.show(b, "https://other.example/");
    w.start(std::nullopt);

    const qint64 gamePid = w.t->simulatedWorkspace().launch({game, QStringLiteral("Game")});
    w.t->simulatedWorkspace().activate(gamePid);
    ASSERT_TRUE(w.coordinator->hasRequest());
    ASSERT_EQ(w.coordinator->app(), game);

    w.show(b, "https://example.com/");
    w.t->simulatedWorkspace().activate(b.pid);
    // Rearming and then waiting a full scan gives the watcher two occasions to pause the site.
    // Neither may steer the tab, record a trigger or replace the request already showing.
    w.watcher->rearm();
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(w.steers(b).isEmpty());
    EXPECT_TRUE(w.events(key).isEmpty());
    EXPECT_EQ(w.coordinator->app(), game) << "the application's pause stays";
    EXPECT_EQ(w.coordinator->target(), std::optional<qint64>(gamePid));
}

TEST(WebPause, APausePageThatCannotBeTypedComesAsTheWindowAndItsAttemptCountsOnce)
{
    WebPauseWorld w;
    w.guard({key});
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://example.com/");
    w.start(std::nullopt);
    // In this browser steering goes through the keyboard: cmd-l is sent at once and the address is
    // typed only after `typingDelay`. That gap is where the focus can be lost.
    ASSERT_EQ(w.keys(b), QStringList{"cmd-l"});
    // A dialog takes the keyboard before the address is typed.
    w.ax().setAttribute(b.field, "AXFocused", false, platform::SimulatedAccessibility::Settable::yes);
    w.advance(BrowserWatcher::typingDelay);

    EXPECT_EQ(w.keys(b), QStringList{"cmd-l"}) << "nothing typed";
    ASSERT_TRUE(w.coordinator->hasRequest());
    EXPECT_EQ(w.coordinator->app(), key);
    EXPECT_EQ(w.coordinator->attempts(), 1);
    EXPECT_EQ(w.coordinator->target(), std::optional<qint64>(b.pid));
    // The failed steer and the window that replaces it are one visit. Recording a trigger for each
    // would raise the attempts, the lifetime total and today's figure to 2.
    EXPECT_EQ(w.events(key), QList<Kind>{Kind::triggered});
    EXPECT_EQ(w.stats->lifetimeTotals(key).triggers, 1);
    EXPECT_EQ(MindfulPauseRate::today(*w.stats).triggered, 1);
    EXPECT_FALSE(w.watcher->pending());

    w.coordinator->letGo();
    w.advance(std::chrono::seconds(1));
    // The key history keeps the cmd-l of the abandoned steer, and the let-go adds just the cmd-w
    // that closes the tab.
    EXPECT_EQ(w.keys(b), (QStringList{"cmd-l", "cmd-w"}));
    EXPECT_EQ(w.events(key), (QList<Kind>{Kind::triggered, Kind::letGo}));
}

} // namespace
