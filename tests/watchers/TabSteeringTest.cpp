/*
 * Follows what happens to a blocked tab in a simulated browser: the shield page's address is
 * written into the address field and confirmed there, and when that fails the tab is closed and
 * the overlay shown. Later scans read the answers the shield page puts into its own address. Two
 * scripted services record what the watcher asks and give back preset answers. steers() lists the
 * written addresses without the tab token, while rawSteers() keeps it, which is needed to play an
 * answer the watcher accepts. Services and guards are set before start(), which makes the first
 * scan.
 */
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockCounts.h"
#include "blocking/SiteRequestService.h"

#include "BrowserWorld.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;
using ShieldPage::Ask;
using WebContentSettings::FilterPolicy;

namespace {

const QString remote = browsertest::remoteShield.toString();

QString resourceShield(World& w)
{
    return w.watcher->pages().resourcePage("shield")->toString(QUrl::FullyEncoded);
}

// Gives one preset answer for any host and notes each question as host and reason, so a test sees
// which blocks were asked about. The test keeps ownership; the watcher gets a pointer.
struct ScriptedRequests final : SiteRequestService {
    AskState shieldAskState(const QString& host, BlockReason reason, const QUrl&, const QDateTime&) override
    {
        asked << host + QLatin1Char(' ') + blockReasonRawValue(reason);
        return answer;
    }
    AskState answer;
    QStringList asked;
};

// With action left at its default the watcher writes nothing of its own; a test sets steer or
// release to make it act.
struct ScriptedAskActions final : ShieldAskActions {
    Action handleShieldURL(const QUrl& address, const QDateTime&,
                           const std::optional<WebContentSettings::FilterPolicy>&) override
    {
        handled << address.toString();
        return action;
    }
    std::optional<QString> requestHost(const QString& requestId) const override
    {
        // R7 is the one known request and belongs to bad.com; any other identifier has no host.
        return requestId == "R7" ? std::optional<QString>("bad.com") : std::nullopt;
    }
    Action action;
    QStringList handled;
};

} // namespace

TEST(TabSteering, ABlockIsCountedAndSteeredOncePerTwoSeconds)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://bad.com/a");
    w.start(World::blocking({"bad.com"}));
    // Two scans, half a second apart, find the site still in the tab; both fall into the two
    // seconds after the first block and neither write nor count again.
    w.advance(BrowserWatcher::scanInterval);
    w.advance(BrowserWatcher::scanInterval);

    EXPECT_EQ(w.steers(b), QStringList{remote + "?reason=category&lang=en#d=bad.com"});
    EXPECT_EQ(w.blockedToday("bad.com"), 1);
    EXPECT_EQ(w.services->blockCounts.loadOrgBlockCounts().value("total"), 1);
    EXPECT_TRUE(w.shield.shown.isEmpty());
    // The field was focused, given the address and confirmed by its own action.
    EXPECT_TRUE(w.ax().requests().contains(
        QStringLiteral("set %1:%2 AXFocused true").arg(b.pid).arg(b.field.token())));
    EXPECT_TRUE(w.ax().requests().contains(
        QStringLiteral("perform %1:%2 AXConfirm").arg(b.pid).arg(b.field.token())));
    // No key press: Return is kept for fields that lack the confirm action, as the next test
    // shows.
    EXPECT_TRUE(w.keys(b).isEmpty());
    ASSERT_TRUE(w.watcher->steeredShield());
    EXPECT_EQ(w.watcher->steeredShield()->host, "bad.com");
}

TEST(TabSteering, AFieldWithoutTheConfirmActionGetsReturn)
{
    World w;
    const Browser b = w.launch(QStringLiteral("com.google.Chrome"), QStringLiteral("AXTextField"), false);
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    EXPECT_EQ(w.steers(b).size(), 1);
    EXPECT_EQ(w.keys(b), QStringList{"return"});
}

TEST(TabSteering, TwoSteersThatDidNotTakeTheTabAwayEndInClosingItAndTheShield)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    for (int i = 0; i < 8; ++i) { // four seconds of scans on a tab that never leaves the site
        // Showing the site again before each scan plays a browser in which the steer took no
        // effect. Blocks fall at 0, 2 and 4 seconds: the first two write an address, the third
        // closes the tab and shows the overlay.
        w.show(b, "https://bad.com/");
        w.advance(BrowserWatcher::scanInterval);
    }
    EXPECT_EQ(w.steers(b).size(), 2);
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"});
    ASSERT_EQ(w.shield.shown.size(), 1);
    EXPECT_EQ(w.shield.shown[0].subject, "bad.com");
    EXPECT_EQ(w.shield.shown[0].frame, std::optional<QRectF>(browsertest::windowFrame));
    EXPECT_FALSE(w.shield.shown[0].forApp);
    EXPECT_EQ(w.blockedToday("bad.com"), 3);
    // The overlay counts for itself; the steers counted once each.
    EXPECT_EQ(w.services->blockCounts.loadOrgBlockCounts().value("total"), 2);
}

TEST(TabSteering, AWindowWithoutAnAddressFieldIsClosedAndCovered)
{
    World w;
    // An empty role launches a browser without an address field, so nothing can be written and
    // closing is the first step, not the third.
    const Browser b = w.launch(QStringLiteral("com.google.Chrome"), QString());
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"});
    ASSERT_EQ(w.shield.shown.size(), 1);
    EXPECT_EQ(w.shield.shown[0].reason, BlockReason::category);
}

TEST(TabSteering, AShieldThatNeverShowedIsWrittenOnceMoreFromTheResource)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    // The browser went somewhere else instead of loading the shield page.
    w.show(b, "https://fine.example/");
    // Three seconds after the write nothing is repeated yet; at four the second address appears,
    // now from the bundled resource instead of the web copy.
    w.advance(std::chrono::seconds(3));
    EXPECT_EQ(w.steers(b).size(), 1);
    w.advance(std::chrono::seconds(1));
    ASSERT_EQ(w.steers(b).size(), 2);
    EXPECT_EQ(w.steers(b)[1], resourceShield(w) + "?reason=category&lang=en#d=bad.com");
    w.advance(std::chrono::seconds(5));
    EXPECT_EQ(w.steers(b).size(), 2) << "only once";

    // A shield page seen in the meantime cancels it.
    World seen;
    const Browser s = seen.launch();
    seen.show(s, "https://bad.com/");
    seen.start(World::blocking({"bad.com"}));
    // The raw address, with its token, is shown as a browser would after the steer; the scan that
    // sees it ends the waiting, so leaving for another page later writes nothing.
    seen.show(s, seen.rawSteers(s).first());
    seen.advance(BrowserWatcher::scanInterval);
    seen.show(s, "https://fine.example/");
    seen.advance(std::chrono::seconds(5));
    EXPECT_EQ(seen.steers(s).size(), 1);
    EXPECT_FALSE(seen.watcher->steeredShield());
}

namespace {

// Blocks bad.com in the browser's tab and answers the shield page the watcher wrote there, exactly as
// written (with its tab token).
QString steerToShield(World& w, const Browser& b, FilterPolicy policy = World::blocking({"bad.com"}))
{
    // Starts the watcher, so services and guards have to be set before the call.
    w.show(b, "https://bad.com/");
    w.start(std::move(policy));
    EXPECT_FALSE(w.rawSteers(b).isEmpty());
    // The expectation above does not end the function, and a fatal one is not allowed where a
    // value is returned; the empty case is therefore tested again before last().
    return w.rawSteers(b).isEmpty() ? QString() : w.rawSteers(b).last();
}

// The shield page's answer: `item` added to its address's query, as the page itself does.
QString answered(const QString& shield, const QString& item)
{
    // The item belongs to the query, which ends at the hash: ?reason=site&tab=T#d=bad.com with
    // close=1 becomes ?reason=site&tab=T&close=1#d=bad.com. The address must have a query already,
    // as the item is joined with an ampersand.
    const qsizetype hash = shield.indexOf(QLatin1Char('#'));
    return hash < 0 ? shield + "&" + item : shield.left(hash) + "&" + item + shield.mid(hash);
}

} // namespace

TEST(TabSteering, TheShieldPageAsksForTheTabToCloseOrForTheExtensionsPage)
{
    const struct {
        const char* browser;
        const char* item;
        bool guard;
        bool extensionKnown;
        QStringList keys;
        const char* steered;
    } cases[] = {
        {"com.google.Chrome", "close=1", false, false, {"cmd-w"}, ""},
        {"com.google.Chrome", "ext=1", true, true, {}, "chrome://extensions"},
        {"org.mozilla.firefox", "ext=1", true, true, {}, "about:addons"},
        {"com.google.Chrome", "ext=1", false, true, {}, ""}, // the VPN guard is off
        {"com.google.Chrome", "ext=1", true, false, {}, ""}, // no extension known for this browser
    };
    for (const auto& c : cases) {
        World w;
        if (c.guard)
            w.setUserGuard("group_block_vpn_tor", true);
        const bool firefox = QString::fromLatin1(c.browser) == QLatin1String("org.mozilla.firefox");
        const Browser b = w.launch(QString::fromLatin1(c.browser), firefox ? "AXComboBox" : "AXTextField");
        const QString shield = steerToShield(w, b);
        if (c.extensionKnown) { // the user just saw the extension's page
            // The extension becomes known to the watcher through a visit to one of its pages;
            // without this scan the ext answer has nothing to act on, as the last case shows.
            w.show(b, "chrome-extension://omghfjlpggmjjaagoclmmobgdodcjboh/popup.html");
            w.advance(BrowserWatcher::scanInterval);
        }
        w.show(b, answered(shield, c.item));
        w.advance(BrowserWatcher::scanInterval);
        QStringList steers = w.steers(b);
        // Shield addresses are dropped, so what is left are the browser's own pages.
        steers.removeIf([](const QString& s) { return !s.startsWith("chrome://") && !s.startsWith("about:"); });
        EXPECT_EQ(steers, c.steered[0] ? QStringList{c.steered} : QStringList{}) << c.browser << " " << c.item;
        EXPECT_EQ(w.keys(b), c.keys) << c.browser << " " << c.item;
    }
}

TEST(TabSteering, EachAnswerOfTheShieldPageIsActedOnOnce)
{
    World w;
    const Browser b = w.launch();
    const QString shield = steerToShield(w, b);
    // The value tells one press from the next. The same value seen by two scans gives one
    // Command-W, a different value gives another.
    w.show(b, answered(shield, "close=1767603600000"));
    w.advance(BrowserWatcher::scanInterval);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"}) << "the tab did not close yet: a second Command-W would close another";
    // The user presses the page's button again: a new answer.
    w.show(b, answered(shield, "close=1767603605000"));
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.keys(b), (QStringList{"cmd-w", "cmd-w"}));
}

TEST(TabSteering, APageThatOnlyLooksLikeTheShieldIsJudgedLikeAnyOther)
{
    // Any page can send its own tab to the shield page's place with an answer in its address.
    World w;
    ScriptedAskActions actions;
    // Were a forged answer taken up, this action would send the tab to bad.com and the call would
    // be recorded, so a mistake leaves a trace in either list.
    actions.action = {ShieldAskActions::Action::Kind::release, std::nullopt, {}, QUrl("https://bad.com/")};
    w.watcher->setShieldAskActions(&actions);
    w.setUserGuard("group_block_vpn_tor", true);
    const Browser b = w.launch();
    const Browser other = w.launch(QStringLiteral("com.brave.Browser"));
    w.t->simulatedWorkspace().activate(b.pid);
    const QString shield = steerToShield(w, b, World::blocking({"bad.com", "evil.example"}));
    const QString token = World::tabToken(shield);
    // Checked because the guessed token below has the same length, so it can be refused for its
    // value alone.
    ASSERT_EQ(token.size(), 32);
    const QString answers = "close=1&ext=1&rid=R7&askgo=1767603600000";
    const QString forged[] = {
        remote + "?reason=site&lang=en&" + answers,                                   // no token
        remote + "?reason=site&lang=en&tab=" + QString(32, 'a') + "&" + answers,       // a guessed token
        "https://veskredav.quorle.com/blocked/other?tab=" + token + "&" + answers,     // another page of the host
        "https://veskredav.quorle.com.evil.example/blocked/?tab=" + token + "&" + answers,
    };
    // Counted before the forged pages, since the real shield was already written once.
    const int steersBefore = w.steers(b).size();
    for (const QString& page : forged) {
        w.show(b, page);
        w.advance(BrowserWatcher::scanInterval);
        EXPECT_TRUE(w.keys(b).isEmpty()) << page.toStdString();
        EXPECT_TRUE(actions.handled.isEmpty()) << page.toStdString();
    }
    // Judged as pages: the look-alike host is blocked like any site, the maker's own host is not.
    EXPECT_EQ(w.steers(b).size(), steersBefore + 1);
    EXPECT_TRUE(w.steers(b).last().endsWith("#d=veskredav.quorle.com.evil.example"));

    // The real token, in another browser, is nothing either.
    w.t->simulatedWorkspace().activate(other.pid);
    w.watcher->rearm();
    w.show(other, answered(shield, "close=1"));
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(w.keys(other).isEmpty());
    // The page was scanned all the same and taken as an ordinary one: its host is noted.
    EXPECT_EQ(w.watcher->lastHost(), QString("veskredav.quorle.com"));
}

TEST(TabSteering, AnAccessRequestIsOfferedOnlyForAnAddressThatMayBeRequested)
{
    World w;
    ScriptedRequests requests;
    requests.answer = {Ask::on, QStringLiteral("R1")};
    w.watcher->setSiteRequests(&requests);
    FilterPolicy p = World::blocking({"bad.com"});
    p.pathRules = URLPathRule::all();
    const Browser b = w.launch();
    w.show(b, "https://bad.com/");
    w.start(p);
    // A block by a path rule is not put to the request service: asked holds bad.com alone, and the
    // second address has no ask or rid item.
    w.show(b, "https://youtube.com/shorts/1");
    w.advance(BrowserWatcher::scanInterval);

    ASSERT_EQ(w.steers(b).size(), 2);
    EXPECT_EQ(w.steers(b)[0], remote + "?reason=category&lang=en&ask=on&rid=R1#d=bad.com");
    EXPECT_EQ(w.steers(b)[1], remote + "?reason=path_rule&lang=en#d=youtube.com");
    EXPECT_EQ(requests.asked, QStringList{"bad.com category"});
    // Every shield page written gets a token of its own.
    const QString first = World::tabToken(w.rawSteers(b)[0]);
    EXPECT_EQ(first.size(), 32);
    EXPECT_NE(first, World::tabToken(w.rawSteers(b)[1]));

    // A state without a request identifier writes neither item.
    World other;
    ScriptedRequests none;
    none.answer = {Ask::sent, std::nullopt};
    other.watcher->setSiteRequests(&none);
    const Browser o = other.launch();
    other.show(o, "https://bad.com/");
    other.start(World::blocking({"bad.com"}));
    EXPECT_EQ(other.steers(o), QStringList{remote + "?reason=category&lang=en#d=bad.com"});
    // The state is dropped as well from what the watcher remembers, not just from the address.
    EXPECT_FALSE(other.watcher->steeredShield()->ask);
}

TEST(TabSteering, AShieldPageWithARequestFollowsTheRequestsAnswer)
{
    using Kind = ShieldAskActions::Action::Kind;
    World w;
    ScriptedRequests requests;
    requests.answer = {Ask::on, QStringLiteral("R7")};
    w.watcher->setSiteRequests(&requests);
    ScriptedAskActions actions;
    w.watcher->setShieldAskActions(&actions);
    const Browser b = w.launch();
    const QString shield = steerToShield(w, b);
    const QString asked = answered(shield, "askgo=1767603600000");
    w.show(b, asked);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(actions.handled, QStringList{QUrl(asked).toString()});
    EXPECT_EQ(w.steers(b).size(), 1) << "the panel's own business";

    // The same answer is not handed on again; the request it made still is.
    actions.action = {Kind::steer, Ask::sent, QStringLiteral("R7"), {}};
    // The address in the tab has not changed since. The askgo item is now spent, so the actions
    // get the address without it, and this time their steer is carried out.
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(actions.handled.last(), QUrl(shield).toString());
    // The new page gives org_site, though the block was first shown as category.
    EXPECT_EQ(w.steers(b).last(), remote + "?reason=org_site&lang=en&ask=sent&rid=R7#d=bad.com");
    ASSERT_TRUE(w.watcher->steeredShield());
    EXPECT_EQ(w.watcher->steeredShield()->host, "bad.com");
    EXPECT_EQ(w.watcher->steeredShield()->ask, Ask::sent);
    EXPECT_EQ(w.watcher->steeredShield()->requestId, QString("R7"));

    // The tab left the first page: its token is spent.
    const int handed = actions.handled.size();
    w.show(b, asked);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(actions.handled.size(), handed);

    actions.action = {Kind::release, std::nullopt, {}, QUrl("https://bad.com/article?id=3")};
    // The current page with its current token is heard, and release writes the address held in the
    // action, here with its query, and forgets the steered shield.
    w.show(b, w.rawSteers(b).last());
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.steers(b).last(), "https://bad.com/article?id=3");
    EXPECT_FALSE(w.watcher->steeredShield());

    // A page without a request identifier is not handed on.
    actions.handled.clear();
    World plain;
    plain.watcher->setShieldAskActions(&actions);
    const Browser p = plain.launch();
    plain.show(p, steerToShield(plain, p));
    plain.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(actions.handled.isEmpty());
}

TEST(TabSteering, ShieldTabAddressesCarryTheReasonTheLanguageAndTheNames)
{
    World w;
    w.defaults().set("language", "de");
    const QString resource = resourceShield(w);
    // For filtered and gambling the fragment is left out, so the name appears nowhere in the
    // address. With names, d holds the first and n the second; Work + Play becomes
    // Work%20%2B%20Play, as a bare plus could be read as a space.
    const struct {
        const char* subject;
        BlockReason reason;
        bool preferResource;
        std::optional<QString> second;
        const QString& base;
        const char* rest;
    } cases[] = {
        {"adult.example", BlockReason::filtered, false, std::nullopt, remote, "?reason=filtered&lang=de"},
        {"bet.example", BlockReason::gambling, true, std::nullopt, resource, "?reason=gambling&lang=de"},
        {"Hola VPN", BlockReason::vpnExtension, true, QString("Work + Play"), resource,
         "?reason=vpn_extension&lang=de#d=Hola%20VPN&n=Work%20%2B%20Play"},
    };
    for (const auto& c : cases) {
        const QUrl url = w.watcher->shieldTabURL(c.subject, c.reason, c.preferResource, c.second, std::nullopt, std::nullopt);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.base + c.rest) << c.subject;
        // Whatever base was chosen, the watcher has to recognise its own address later.
        EXPECT_TRUE(w.watcher->pages().isShieldPage(url));
    }

    // Without the resource in the bundle the web copy stands in.
    World bare(false);
    EXPECT_EQ(bare.watcher->shieldTabURL("x.com", BlockReason::site, true, std::nullopt, Ask::on, QString("R"))
                  .toString(QUrl::FullyEncoded),
              remote + "?reason=site&lang=en&ask=on&rid=R#d=x.com");
}

TEST(TabSteering, ShieldPagesAreRecognisedByTheirPlace)
{
    World w;
    const WatcherPages& pages = w.watcher->pages();
    const QString resourceFile = w.watcher->pages().resourcePage("shield")->toLocalFile();
    // The place counts, not the name: shield.html in /tmp is refused, while the bundled file
    // reached by way of /../Resources/ is accepted, whatever its query. On the web host www and a
    // missing closing slash make no difference, but the path has to be the blocked one.
    const struct {
        QUrl url;
        bool shield;
    } cases[] = {
        {QUrl(remote + "?reason=site"), true},
        {QUrl("https://www.veskredav.quorle.com/blocked"), true},
        {QUrl("https://veskredav.quorle.com/account"), false},
        {QUrl("https://evil.example/blocked/"), false},
        {QUrl::fromLocalFile(resourceFile), true},
        {QUrl("file://" + QFileInfo(resourceFile).path() + "/../Resources/shield.html?x=1"), true},
        {QUrl::fromLocalFile(QFileInfo(resourceFile).path() + "/pause.html"), false},
        {QUrl("file:///tmp/shield.html"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages.isShieldPage(c.url), c.shield) << c.url.toString().toStdString();
    // An item without a value counts as present; on another host even close=1 does not.
    EXPECT_TRUE(pages.shieldPageHasItem(QUrl(remote + "?reason=site&close"), "close"));
    EXPECT_FALSE(pages.shieldPageHasItem(QUrl("https://other.example/blocked/?close=1"), "close"));

    // The address is a setting; one the watcher could not recognise again is not taken.
    World custom;
    custom.defaults().set(WatcherPages::blockedPageAddressKey, "https://pages.example.org/blocked/v2/");
    EXPECT_EQ(WatcherPages::fromDefaults(custom.defaults(), {}).remoteShieldPageURL(),
              QUrl("https://pages.example.org/blocked/v2/"));
    // The host of the setting becomes one of the maker's service hosts too, so its pages are not
    // judged.
    EXPECT_TRUE(WatcherPages::fromDefaults(custom.defaults(), {}).isOwnServiceHost("pages.example.org"));
    // The path /shield/ is not one that is recognised, so the default address is used;
    // /blocked/v2/ above lies below /blocked and is kept.
    custom.defaults().set(WatcherPages::blockedPageAddressKey, "https://pages.example.org/shield/");
    EXPECT_EQ(WatcherPages::fromDefaults(custom.defaults(), {}).remoteShieldPageURL(), browsertest::remoteShield);
}
