// A tab steered by keyboard gets the address only in its focused address field; when the address
// cannot be typed the tab ends as one that cannot be steered at all.
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockCounts.h"

#include "BrowserWorld.h"

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;
using Settable = platform::SimulatedAccessibility::Settable;

namespace {

// What can happen to a keyboard steer between Control-L and the typing.
enum class Meanwhile { nothing, focusElsewhere, focusUnreadable, fieldGone, textRefused, returnRefused };

void happen(World& w, const Browser& b, Meanwhile meanwhile)
{
    switch (meanwhile) {
    case Meanwhile::nothing:
        break;
    case Meanwhile::focusElsewhere: // a prompt, a dialog or a field of the page took the keyboard
        w.ax().setAttribute(b.field, "AXFocused", false, Settable::yes);
        break;
    case Meanwhile::focusUnreadable:
        w.ax().removeAttribute(b.field, "AXFocused");
        break;
    case Meanwhile::fieldGone:
        w.ax().removeElement(b.field);
        break;
    case Meanwhile::textRefused: // another application came to the front
        w.t->simulatedSyntheticEvents().setRefusesText(true);
        break;
    case Meanwhile::returnRefused: // the address went in, its Return did not
        w.t->simulatedSyntheticEvents().setRefusesKey(platform::keys::returnKey, true);
        break;
    }
}

void allowEverything(World& w)
{
    w.t->simulatedSyntheticEvents().setRefusesText(false);
    w.t->simulatedSyntheticEvents().setRefusesKey(platform::keys::returnKey, false);
}

// The keys sent to the browser, each typed text as "type".
QStringList keyNames(World& w, const Browser& b)
{
    QStringList names = w.keys(b);
    for (QString& name : names) {
        if (name.startsWith("type "))
            name = "type";
    }
    return names;
}

// The pause as the watcher sees it: what it records and shows.
struct TypedPauseLog final : MindfulPauseLink {
    void recordTrigger(const QString& key, const QDateTime&) override { events << "trigger " + key; }
    void recordOutcome(const QString& key, bool letGo) override { events << (letGo ? "let go " : "continued ") + key; }
    void presentWindow(const QString& key, qint64, std::optional<QRectF> frame, std::function<void()> away,
                       bool triggerRecorded) override
    {
        events << (triggerRecorded ? "window (counted) " : "window ") + key;
        windowFrame = frame;
        walkAway = std::move(away);
    }
    QStringList events;
    std::optional<QRectF> windowFrame;
    std::function<void()> walkAway;
};

int orgBlocks(World& w)
{
    return w.services->blockCounts.loadOrgBlockCounts().value("total");
}

} // namespace

TEST(SafeTyping, AShieldThatCannotBeTypedIntoTheAddressFieldClosesTheTabAndCoversIt)
{
    const struct {
        const char* what;
        Meanwhile meanwhile;
        QStringList keys;
    } cases[] = {
        // Nothing typed, and no Return for whatever holds the focus.
        {"the focus is elsewhere", Meanwhile::focusElsewhere, {"cmd-l", "cmd-w"}},
        {"the focus cannot be read", Meanwhile::focusUnreadable, {"cmd-l", "cmd-w"}},
        {"the field is gone", Meanwhile::fieldGone, {"cmd-l", "cmd-w"}},
        {"the text is refused", Meanwhile::textRefused, {"cmd-l", "cmd-w"}},
        // The address stands in the field, never taken.
        {"Return is refused", Meanwhile::returnRefused, {"cmd-l", "type", "cmd-w"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
        w.show(b, "https://bad.com/a");
        w.start(World::blocking({"bad.com"}));
        ASSERT_EQ(w.keys(b), QStringList{"cmd-l"});
        happen(w, b, c.meanwhile);
        w.advance(BrowserWatcher::typingDelay);

        // The tab is closed and covered.
        EXPECT_EQ(keyNames(w, b), c.keys);
        ASSERT_EQ(w.shield.shown.size(), 1);
        EXPECT_EQ(w.shield.shown[0].subject, "bad.com");
        EXPECT_EQ(w.shield.shown[0].reason, BlockReason::category);
        EXPECT_EQ(w.shield.shown[0].frame, std::optional<QRectF>(browsertest::windowFrame));
        EXPECT_FALSE(w.shield.shown[0].forApp);
        EXPECT_FALSE(w.watcher->steeredShield());
        // One block: the shield counts it (the recording one here does not), the steer did not.
        EXPECT_EQ(orgBlocks(w), 0);
        EXPECT_EQ(w.blockedToday("bad.com"), 1);

        // The tab that comes to the front next is neither steered to the shield again nor closed.
        allowEverything(w);
        w.show(b, "https://fine.example/");
        w.advance(BrowserWatcher::reSteerDelay + std::chrono::seconds(1));
        EXPECT_EQ(keyNames(w, b), c.keys);
        EXPECT_EQ(w.shield.shown.size(), 1);
    }
}

TEST(SafeTyping, ATypedShieldIsCountedOnceItIsTyped)
{
    World w;
    const Browser b = w.launch(QStringLiteral("chromium"), QStringLiteral("AXTextField"));
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    EXPECT_EQ(orgBlocks(w), 0);
    w.advance(BrowserWatcher::typingDelay);
    ASSERT_EQ(w.keys(b).size(), 3);
    EXPECT_TRUE(w.keys(b)[1].startsWith("type " + browsertest::remoteShield.toString()));
    EXPECT_EQ(w.keys(b)[2], "return");
    EXPECT_EQ(orgBlocks(w), 1);
    EXPECT_TRUE(w.shield.shown.isEmpty());
    EXPECT_TRUE(w.watcher->steeredShield());
}

TEST(SafeTyping, APausePageThatCannotBeTypedComesAsTheWindowCountedOnce)
{
    const struct {
        Meanwhile meanwhile;
        QStringList keys;
    } cases[] = {
        {Meanwhile::focusElsewhere, {"cmd-l"}},
        {Meanwhile::textRefused, {"cmd-l"}},
        {Meanwhile::returnRefused, {"cmd-l", "type"}},
    };
    for (const auto& [meanwhile, keys] : cases) {
        SCOPED_TRACE(int(meanwhile));
        World w;
        TypedPauseLog pause;
        w.watcher->setMindfulPause(&pause);
        w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
        const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
        w.show(b, "https://www.example.com/");
        w.start(std::nullopt);
        ASSERT_EQ(w.keys(b), QStringList{"cmd-l"});
        ASSERT_TRUE(w.watcher->pending());
        happen(w, b, meanwhile);
        w.advance(BrowserWatcher::typingDelay);

        EXPECT_EQ(keyNames(w, b), keys) << "the window's walk-away closes the tab";
        EXPECT_EQ(pause.events, (QStringList{"trigger web:example.com", "window (counted) web:example.com"}));
        EXPECT_EQ(pause.windowFrame, std::optional<QRectF>(browsertest::windowFrame));
        EXPECT_FALSE(w.watcher->pending());

        // The site still shows behind the window: no second pause, no outcome.
        allowEverything(w);
        w.advance(BrowserWatcher::reSteerDelay + std::chrono::seconds(1));
        EXPECT_EQ(pause.events.size(), 2);
        ASSERT_TRUE(pause.walkAway);
        pause.walkAway();
        w.advance(BrowserWatcher::walkAwayCloseDelay);
        EXPECT_EQ(keyNames(w, b), keys + QStringList{"cmd-w"});
    }
}

TEST(SafeTyping, APauseSettledBeforeTheTypingFailedNeedsNoWindow)
{
    World w;
    TypedPauseLog pause;
    w.watcher->setMindfulPause(&pause);
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://example.com/");
    w.start(std::nullopt);
    ASSERT_TRUE(w.watcher->pending());
    // The person went elsewhere at once, and the browser's activation re-armed the watcher.
    w.show(b, "https://elsewhere.example/");
    w.watcher->rearm();
    ASSERT_FALSE(w.watcher->pending());
    w.ax().setAttribute(b.field, "AXFocused", false, Settable::yes);
    w.advance(BrowserWatcher::typingDelay);
    EXPECT_EQ(pause.events, (QStringList{"trigger web:example.com", "let go web:example.com"}));
    EXPECT_EQ(w.keys(b), QStringList{"cmd-l"});
}

TEST(SafeTyping, ASiteReadAgainWhileItsPausePageIsOnItsWayIsNotPausedTwice)
{
    World w;
    TypedPauseLog pause;
    w.watcher->setMindfulPause(&pause);
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://example.com/");
    w.start(std::nullopt);
    ASSERT_EQ(w.keys(b), QStringList{"cmd-l"});
    // The browser is activated again before the address is typed: the watcher re-arms and reads the
    // site as newly entered.
    w.watcher->rearm();
    w.advance(BrowserWatcher::typingDelay);
    ASSERT_EQ(w.keys(b).size(), 3);
    EXPECT_TRUE(w.keys(b)[1].startsWith("type " + w.watcher->pages().resourcePage("pause")->toString(QUrl::FullyEncoded)));
    EXPECT_EQ(pause.events, QStringList{"trigger web:example.com"});
    EXPECT_TRUE(w.watcher->pending());
}

TEST(SafeTyping, APausePageTypedButNeverShownComesAsTheWindowAndIsNoChoiceOfTheSite)
{
    const struct {
        const char* what;
        const char* readAfterTyping;
    } cases[] = {
        {"the browser kept the site", "https://www.example.com/"},
        {"the browser took a suggestion of the same site", "https://example.com/suggested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        TypedPauseLog pause;
        w.watcher->setMindfulPause(&pause);
        w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
        const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
        w.show(b, "https://www.example.com/");
        w.start(std::nullopt);
        w.ax().setAttribute(b.field, "AXFocused", true, Settable::yes);
        w.advance(BrowserWatcher::typingDelay);
        ASSERT_EQ(keyNames(w, b), (QStringList{"cmd-l", "type", "return"}));
        w.show(b, c.readAfterTyping);

        // While the page may still be on its way, nothing is settled.
        w.advance(BrowserWatcher::reSteerDelay - BrowserWatcher::scanInterval - BrowserWatcher::typingDelay);
        EXPECT_EQ(pause.events, QStringList{"trigger web:example.com"});
        ASSERT_TRUE(w.watcher->pending());

        // It never showed: the pause comes as its window, and the site gets no grace.
        w.advance(BrowserWatcher::scanInterval);
        EXPECT_EQ(pause.events, (QStringList{"trigger web:example.com", "window (counted) web:example.com"}));
        EXPECT_FALSE(w.watcher->pending());
        EXPECT_EQ(MindfulPauseGrace::graceUntil(w.defaults(), "web:example.com"), 0);
        w.advance(BrowserWatcher::reSteerDelay);
        EXPECT_EQ(pause.events.size(), 2);
        EXPECT_EQ(keyNames(w, b), (QStringList{"cmd-l", "type", "return"}));
    }
}

TEST(SafeTyping, AShieldReplacedByAnotherBeforeItIsTypedCountsItsBlockOnce)
{
    World w;
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com", "worse.com"}));
    ASSERT_EQ(w.keys(b), QStringList{"cmd-l"});
    // The tab moved on at once, and the browser's activation re-armed the watcher: a second steer.
    w.show(b, "https://worse.com/");
    w.watcher->rearm();
    EXPECT_EQ(orgBlocks(w), 1) << "bad.com's block, never typed, is counted";
    ASSERT_TRUE(w.watcher->steeredShield());
    EXPECT_EQ(w.watcher->steeredShield()->host, "worse.com");

    w.ax().setAttribute(b.field, "AXFocused", true, Settable::yes);
    w.advance(BrowserWatcher::typingDelay);
    ASSERT_EQ(keyNames(w, b), (QStringList{"cmd-l", "cmd-l", "type", "return"}));
    EXPECT_TRUE(w.keys(b)[2].contains("worse.com"));
    EXPECT_EQ(orgBlocks(w), 2);
    // Nothing was closed or covered.
    EXPECT_TRUE(w.shield.shown.isEmpty());
}

TEST(SafeTyping, AShieldReplacedByAPauseIsNotWrittenIntoTheTabAgain)
{
    World w;
    TypedPauseLog pause;
    w.watcher->setMindfulPause(&pause);
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    ASSERT_TRUE(w.watcher->steeredShield());
    w.show(b, "https://example.com/");
    w.watcher->rearm();
    EXPECT_EQ(orgBlocks(w), 1);
    EXPECT_FALSE(w.watcher->steeredShield());

    w.ax().setAttribute(b.field, "AXFocused", true, Settable::yes);
    w.advance(BrowserWatcher::typingDelay);
    ASSERT_EQ(keyNames(w, b), (QStringList{"cmd-l", "cmd-l", "type", "return"}));
    // The pause page showed and the person went elsewhere: that tab keeps its page.
    w.show(b, *w.watcher->pages().pausePage());
    w.advance(BrowserWatcher::scanInterval);
    w.show(b, "https://fine.example/");
    w.advance(BrowserWatcher::reSteerDelay + std::chrono::seconds(1));
    EXPECT_EQ(keyNames(w, b), (QStringList{"cmd-l", "cmd-l", "type", "return"}));
    EXPECT_TRUE(w.shield.shown.isEmpty());
    EXPECT_EQ(orgBlocks(w), 1);
}
