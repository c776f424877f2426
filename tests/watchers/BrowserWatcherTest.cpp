#include "watchers/BrowserWatcher.h"

#include "blocking/OrgPolicy.h"
#include "blocking/PCSchedule.h"
#include "blocking/VpnExtensions.h"

#include "BrowserWorld.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;
using Settable = platform::SimulatedAccessibility::Settable;

namespace {

// The mindful pause as the watcher sees it, recording what it is asked.
struct PauseLog final : MindfulPauseLink {
    bool isPauseShown() const override { return shown; }
    void recordTrigger(const QString& key, const QDateTime&) override { events << "trigger " + key; }
    void recordOutcome(const QString& key, bool letGo) override
    {
        events << (letGo ? "let go " : "continued ") + key;
    }
    QUrl pausePageAddress(const QUrl& page, const QString& key, const QUrl& tab) override
    {
        QUrl url = page;
        url.setQuery("key=" + key + "&url=" + QUrl::toPercentEncoding(tab.toString()));
        return url;
    }
    void presentWindow(const QString& key, qint64, std::optional<QRectF> frame, std::function<void()> away,
                       bool triggerRecorded) override
    {
        events << (triggerRecorded ? "window (counted) " : "window ") + key;
        windowFrame = frame;
        walkAway = std::move(away);
    }
    bool shown = false;
    QStringList events;
    std::optional<QRectF> windowFrame;
    std::function<void()> walkAway;
};

void guard(World& w, const QStringList& keys)
{
    w.defaults().set(GuardedItemsStore::guardedItemsKey, keys);
}

} // namespace

TEST(BrowserWatcher, ItScansOnlyABrowserInFrontWhileSomethingIsToBeWatched)
{
    World w;
    const Browser safari = w.launch(QStringLiteral("com.apple.Safari"));
    w.watcher->start();
    EXPECT_FALSE(w.watcher->isScanning()) << "no policy, guarded site, site limit or browser guard";

    const struct {
        const char* what;
        std::function<void()> setUp;
    } reasons[] = {
        {"a policy", [&] { w.watcher->setPolicy(World::blocking({"bad.com"})); }},
        {"a guarded site", [&] { guard(w, {"com.apple.Mail", "web:example.com"}); }},
        {"a browser guard", [&] { w.setUserGuard("risky_word_block", true); }},
        {"the VPN guard", [&] { w.setUserGuard("group_block_vpn_tor", true); }},
        {"the organisation's VPN rule", [&] { w.defaults().set(OrgPolicy::blockedAppsKey, QStringList{"group_block_vpn_tor"}); }},
    };
    for (const auto& reason : reasons) {
        w.watcher->setPolicy(std::nullopt);
        guard(w, {"com.apple.Mail", "web:nodot"});
        w.defaults().remove(RedavPreferences::enabledGuardsKey);
        w.defaults().remove(OrgPolicy::blockedAppsKey);
        w.watcher->rearm();
        EXPECT_FALSE(w.watcher->isScanning()) << reason.what;
        reason.setUp();
        w.watcher->rearm();
        EXPECT_TRUE(w.watcher->isScanning()) << reason.what;
    }

    // Another application in front stops the scanning at the next re-arm.
    const qint64 mail = w.t->simulatedWorkspace().launch({QStringLiteral("com.apple.Mail"), QStringLiteral("Mail")});
    w.t->simulatedWorkspace().activate(mail);
    w.watcher->rearm();
    EXPECT_FALSE(w.watcher->isScanning());
    w.t->simulatedWorkspace().activate(safari.pid);
    w.watcher->rearm();
    EXPECT_TRUE(w.watcher->isScanning());
}

TEST(BrowserWatcher, TheEngineStartsItAndHandsItThePolicy)
{
    World w;
    w.storeWebsitesSession("web", "bad.com");
    const Browser b = w.launch();
    w.show(b, "https://bad.com/");

    w.engine->start();
    w.drain();
    EXPECT_TRUE(w.watcher->isStarted());
    ASSERT_TRUE(w.watcher->policy());
    EXPECT_TRUE(w.watcher->isScanning());
    ASSERT_EQ(w.steers(b).size(), 1);
    EXPECT_EQ(QUrlQuery(QUrl(w.steers(b)[0])).queryItemValue("reason"), "site");
}

TEST(BrowserWatcher, TheWebsiteSpanFollowsTheHostAndClosesOnRearm)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://news.example/a");
    w.start(World::blocking({"bad.com"}));
    ASSERT_TRUE(w.engine->usage().currentSite);
    EXPECT_EQ(w.engine->usage().currentSite->token, "web:news.example");
    const QDateTime opened = w.engine->usage().currentSite->since;

    w.show(b, "https://news.example/b");
    w.advance(std::chrono::seconds(10));
    EXPECT_EQ(w.engine->usage().currentSite->since, opened) << "same host, same span";
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));

    w.show(b, "https://other.example/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.engine->usage().currentSite->token, "web:other.example");
    EXPECT_NEAR(w.engine->usage().seconds.value("web:news.example"), 10.5, 0.01);

    // A re-arm closes the span at its own time; without a browser in front nothing opens it again.
    const qint64 mail = w.t->simulatedWorkspace().launch({QStringLiteral("com.apple.Mail"), QStringLiteral("Mail")});
    w.t->simulatedWorkspace().activate(mail);
    w.t.clock().advance(std::chrono::seconds(3));
    w.watcher->rearm();
    EXPECT_FALSE(w.engine->usage().currentSite);
    EXPECT_FALSE(w.watcher->lastHost());
    EXPECT_NEAR(w.engine->usage().seconds.value("web:other.example"), 3, 0.01);
    const auto saved = UsageTracker::loadDayFile(w.t->paths(), w.engine->usage().day);
    ASSERT_TRUE(saved);
    EXPECT_NEAR(saved->seconds.value("web:other.example"), 3, 0.01);

    w.t.clock().advance(std::chrono::seconds(3));
    w.watcher->rearm();
    EXPECT_EQ(w.engine->usage(), *saved) << "nothing open, nothing written";

    // A blocked page leaves the span closed and the last host as it was.
    w.t->simulatedWorkspace().activate(b.pid);
    w.show(b, "https://bad.com/");
    w.watcher->rearm();
    EXPECT_FALSE(w.engine->usage().currentSite);
    EXPECT_FALSE(w.watcher->lastHost());

    // While an emergency pass runs the site is followed but no website time is recorded.
    w.services->emergencyPass.setActive(true);
    w.show(b, "https://news.example/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));
    EXPECT_FALSE(w.engine->usage().currentSite);
}

TEST(BrowserWatcher, ReArmingOnTheSamePageKeepsTheVisit)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://news.example/a");
    w.start(World::blocking({"bad.com"}));
    const auto visits = [&w](const char* host) {
        int n = 0;
        for (const auto& hour : w.engine->usage().sites.value(QString::fromLatin1(host)))
            n += hour.visits;
        return n;
    };
    // The engine re-arms the watcher on every refresh: the user reading one page makes one visit.
    for (int i = 0; i < 5; ++i) {
        w.advance(std::chrono::seconds(10));
        w.watcher->rearm();
    }
    EXPECT_EQ(visits("news.example"), 1);
    EXPECT_NEAR(w.engine->usage().seconds.value("web:news.example"), 50, 0.01) << "the seconds stay right";
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));

    // Another host found at a re-arm is a visit, and so is coming back to the first one.
    w.show(b, "https://other.example/");
    w.watcher->rearm();
    w.show(b, "https://news.example/b");
    w.watcher->rearm();
    EXPECT_EQ(visits("other.example"), 1);
    EXPECT_EQ(visits("news.example"), 2);

    // The same host in another browser is another visit.
    const Browser other = w.launch(QStringLiteral("com.brave.Browser"));
    w.show(other, "https://news.example/b");
    w.watcher->rearm();
    EXPECT_EQ(visits("news.example"), 3);
}

TEST(BrowserWatcher, AnUnreadableBrowserIsCoveredWhileOnlyListedSitesAreAllowed)
{
    World w;
    WebContentSettings::FilterPolicy allowOnly;
    allowOnly.allowOnly << QSet<WebDomain>{WebDomain{"school.example"}};
    const Browser vivaldi = w.launch(QStringLiteral("com.vivaldi.Vivaldi"), QString());
    w.start(allowOnly);
    w.advance(std::chrono::milliseconds(2500));
    EXPECT_TRUE(w.shield.shown.isEmpty());
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.shield.shown.size(), 1);
    EXPECT_EQ(w.shield.shown[0].subject, "com.vivaldi.Vivaldi Browser");
    EXPECT_EQ(w.shield.shown[0].reason, BlockReason::site);
    EXPECT_EQ(w.shield.shown[0].frame, std::optional<QRectF>(browsertest::windowFrame));
    w.advance(std::chrono::seconds(4));
    EXPECT_EQ(w.shield.shown.size(), 3) << "again every two seconds";

    // Once a page was read, the process is never covered for being unreadable.
    w.show(vivaldi, "https://school.example/");
    w.advance(BrowserWatcher::scanInterval);
    w.ax().removeAttribute(vivaldi.web, "AXURL");
    w.advance(std::chrono::seconds(10));
    EXPECT_EQ(w.shield.shown.size(), 3);

    // The organisation's list names its own reason; a field that shows nothing usable is no reason.
    w.defaults().set(OrgPolicy::customAllowOnlyKey, QStringList{"school.example"});
    const Browser brave = w.launch(QStringLiteral("com.brave.Browser"));
    w.watcher->rearm();
    w.advance(std::chrono::seconds(4));
    EXPECT_EQ(w.shield.shown.size(), 3) << "an address field was found";
    w.ax().removeElement(brave.field);
    w.advance(std::chrono::seconds(4));
    ASSERT_EQ(w.shield.shown.size(), 4);
    EXPECT_EQ(w.shield.shown[3].reason, BlockReason::orgSite);
}

TEST(BrowserWatcher, AnExtensionsNewTabPageIsNoSite)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://news.example/");
    w.start(World::blocking({"bad.com"}));
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));

    const QUrl newTab("chrome-extension://abcdefghijklmnop/newtab.html");
    w.ax().setAttribute(b.web, "AXURL", newTab);
    w.ax().setAttribute(b.field, "AXValue", QString(), Settable::yes);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_FALSE(w.watcher->lastHost());
    EXPECT_FALSE(w.engine->usage().currentSite);

    // Remembered: the same page with its address in the field is still a new-tab page.
    w.show(b, "https://news.example/");
    w.advance(BrowserWatcher::scanInterval);
    w.show(b, newTab);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_FALSE(w.watcher->lastHost());

    // Another extension page is an ordinary page of its extension.
    w.show(b, "chrome-extension://abcdefghijklmnop/options.html");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.watcher->lastHost(), QString("abcdefghijklmnop"));
}

TEST(BrowserWatcher, APageWithoutAHostIsJudgedOnItsOwn)
{
    World w;
    WebContentSettings::FilterPolicy allowOnly;
    allowOnly.allowOnly << QSet<WebDomain>{WebDomain{"school.example"}};
    const Browser b = w.launch();
    w.show(b, "https://school.example/");
    w.start(allowOnly);
    w.show(b, "about:blank");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(w.steers(b).isEmpty());
    EXPECT_EQ(w.watcher->lastHost(), QString("school.example")) << "a page without a host leaves the last host";

    w.show(b, "data:text/html,hello");
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.steers(b).size(), 1);
    EXPECT_EQ(w.steers(b)[0], browsertest::remoteShield.toString() + "?reason=site&lang=en#d=data");
}

TEST(BrowserWatcher, AGuardedSiteIsPausedWhenEnteredFromElsewhere)
{
    World w;
    PauseLog pause;
    w.watcher->setMindfulPause(&pause);
    guard(w, {"web:example.com"});
    const Browser b = w.launch();
    w.show(b, "https://other.example/");
    w.start(std::nullopt);
    ASSERT_TRUE(w.watcher->isScanning());

    w.show(b, "https://news.example.com/story");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events, QStringList{"trigger web:example.com"});
    ASSERT_EQ(w.watcher->pending(), std::optional<PausedApp>(PausedApp{"web:example.com"}));
    ASSERT_EQ(w.steers(b).size(), 1);
    const QUrl page(w.steers(b)[0]);
    EXPECT_TRUE(w.watcher->pages().isResourcePage(page, "pause"));
    EXPECT_EQ(QUrlQuery(page).queryItemValue("url", QUrl::FullyDecoded), "https://news.example.com/story");

    // The browser shows the site a moment longer, while the pause page loads: no continue.
    w.advance(BrowserWatcher::scanInterval * 2);
    EXPECT_EQ(pause.events, QStringList{"trigger web:example.com"});
    ASSERT_EQ(w.watcher->pending(), std::optional<PausedApp>(PausedApp{"web:example.com"}));
    EXPECT_EQ(w.steers(b).size(), 1);

    // Nothing is judged while the pause page shows; then the user goes on to the site.
    w.show(b, page);
    w.advance(std::chrono::seconds(5));
    EXPECT_EQ(w.watcher->pending(), std::optional<PausedApp>(PausedApp{"web:example.com"}));
    w.show(b, "https://news.example.com/story");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events.last(), "continued web:example.com");
    EXPECT_FALSE(w.watcher->pending());
    const double nowSeconds = w.now().toMSecsSinceEpoch() / 1000.0;
    EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), "web:example.com"), nowSeconds + 30, 0.01);

    // Moving within the site offers nothing; coming back within the grace neither.
    w.show(b, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    w.show(b, "https://other.example/");
    w.advance(BrowserWatcher::scanInterval);
    w.show(b, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events.size(), 2);
    EXPECT_EQ(w.steers(b).size(), 1);

    // After the grace, and with the user's own reset time, it pauses again; going elsewhere is a let-go.
    w.defaults().set(MindfulPauseGrace::resetSecondsKey, 300.0);
    w.show(b, "https://other.example/");
    w.advance(std::chrono::seconds(30));
    w.show(b, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events.last(), "trigger web:example.com");
    w.show(b, "https://elsewhere.example/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events.last(), "let go web:example.com");
    EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), "web:example.com"), nowSeconds + 30, 0.01);

    // While a pause window is up nothing else is offered.
    pause.shown = true;
    w.show(b, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(pause.events.last(), "let go web:example.com");
}

TEST(BrowserWatcher, WithoutAnAddressFieldThePauseWindowWalksAwayByClosingTheTab)
{
    World w;
    PauseLog pause;
    w.watcher->setMindfulPause(&pause);
    guard(w, {"web:example.com"});
    const Browser b = w.launch(QStringLiteral("com.google.Chrome"), QString());
    w.show(b, "https://example.com/");
    w.start(std::nullopt);
    ASSERT_EQ(pause.events, QStringList{"window web:example.com"});
    EXPECT_EQ(pause.windowFrame, std::optional<QRectF>(browsertest::windowFrame));
    EXPECT_FALSE(w.watcher->pending());

    const qint64 mail = w.t->simulatedWorkspace().launch({QStringLiteral("com.apple.Mail"), QStringLiteral("Mail")});
    w.t->simulatedWorkspace().activate(mail);
    pause.walkAway();
    EXPECT_EQ(w.t->simulatedWorkspace().frontmostApplication()->processIdentifier, b.pid);
    w.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(w.keys(b).isEmpty());
    w.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(w.keys(b), QStringList{"cmd-w"});

    // For a moment after the walk-away no pause is offered, even when the site shows again.
    w.watcher->rearm();
    EXPECT_EQ(pause.events.size(), 1);
    w.advance(std::chrono::milliseconds(1200));
    w.watcher->rearm();
    EXPECT_EQ(pause.events.size(), 1) << "not before the end of the hold";
    w.advance(std::chrono::milliseconds(100));
    w.watcher->rearm();
    EXPECT_EQ(pause.events.size(), 2);
}

TEST(BrowserWatcher, TheGuardedListChangingRearmsTheWatcher)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://example.com/");
    w.watcher->start();
    EXPECT_FALSE(w.watcher->isScanning());
    guard(w, {"web:example.com"});
    w.t->defaultCenter().post(QString::fromLatin1(GuardedItemsStore::didChangeNotification));
    EXPECT_FALSE(w.watcher->isScanning()) << "delivered on the main queue";
    w.drain();
    EXPECT_TRUE(w.watcher->isScanning());
}

TEST(BrowserWatcher, GuardedSitesAreTheWebKeysThatNameADomain)
{
    World w;
    EXPECT_TRUE(GuardedItemsStore::guardedSites(w.defaults()).isEmpty());
    guard(w, {"com.apple.Mail", "web:b.example", "web:localhost", "web:a.example", "web:"});
    EXPECT_EQ(GuardedItemsStore::guardedSites(w.defaults()), (QStringList{"b.example", "a.example"}));
    w.defaults().set(MindfulPauseGrace::resetSecondsKey, "300");
    EXPECT_EQ(MindfulPauseGrace::resetSeconds(w.defaults()), 30) << "text is no number";
}

// VPN extensions.

TEST(BrowserWatcher, AKnownVpnExtensionsPageMarksTheBrowserForAMinute)
{
    World w;
    w.setUserGuard("group_block_vpn_tor", true);
    const Browser chrome = w.launch();
    w.show(chrome, "chrome-extension://omghfjlpggmjjaagoclmmobgdodcjboh/popup.html");
    w.start(std::nullopt);
    ASSERT_EQ(w.steers(chrome).size(), 1);
    const QUrl shield(w.steers(chrome)[0]);
    EXPECT_TRUE(w.watcher->pages().isResourcePage(shield, "shield"));
    EXPECT_EQ(QUrlQuery(shield).queryItemValue("reason"), "vpn_extension");
    EXPECT_EQ(shield.fragment(), "d=Browsec");
    EXPECT_EQ(w.blockedToday("omghfjlpggmjjaagoclmmobgdodcjboh"), 0) << "not counted in the day's usage";

    // Every ordinary page is blocked for 60 seconds, at most once per two seconds.
    w.show(chrome, "https://news.example/");
    w.advance(std::chrono::seconds(2));
    EXPECT_EQ(w.steers(chrome).size(), 2);
    w.advance(std::chrono::seconds(57));
    EXPECT_FALSE(w.watcher->lastHost());
    w.advance(std::chrono::seconds(2));
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));

    // The browser's own pages, the maker's pages and unknown extensions are left alone.
    w.show(chrome, "chrome-extension://omghfjlpggmjjaagoclmmobgdodcjboh/popup.html");
    w.advance(BrowserWatcher::scanInterval);
    const int steers = w.steers(chrome).size();
    for (const char* page : {"chrome://extensions", "https://veskredav.quorle.com/help", "chrome-extension://aaaabbbbccccddddeeeeffffgggghhhh/x.html"}) {
        w.show(chrome, page);
        w.advance(std::chrono::seconds(2));
    }
    EXPECT_EQ(w.steers(chrome).size(), steers);
}

TEST(BrowserWatcher, AnExtensionPopupIsDismissedWithEscapeEveryScan)
{
    World w;
    w.setUserGuard("group_block_vpn_tor", true);
    const Browser chrome = w.launch(QStringLiteral("com.google.Chrome"), QString());
    w.show(chrome, "chrome-extension://omghfjlpggmjjaagoclmmobgdodcjboh/popup.html");
    w.start(std::nullopt);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.keys(chrome), (QStringList{"escape", "escape"}));
    EXPECT_TRUE(w.shield.shown.isEmpty());

    // With the guard off nothing of this runs.
    World off;
    const Browser o = off.launch(QStringLiteral("com.google.Chrome"), QString());
    off.show(o, "chrome-extension://omghfjlpggmjjaagoclmmobgdodcjboh/popup.html");
    off.start(World::blocking({"bad.com"}));
    EXPECT_TRUE(off.keys(o).isEmpty());
}

TEST(BrowserWatcher, AnInstalledVpnExtensionBlocksTheBrowserFromTheSecondScanOn)
{
    World w;
    w.setUserGuard("group_block_vpn_tor", true);
    // Two Chrome profiles, the second holding a known extension.
    const QString data = w.t->paths().applicationSupport() + "/Google/Chrome";
    QDir().mkpath(data + "/Default/Extensions");
    QDir().mkpath(data + "/Profile 1/Extensions/majdfhpaihoncoakbjgbdhglocklcgno");
    QJsonObject cache{{"Default", QJsonObject{{"name", "Home"}}}, {"Profile 1", QJsonObject{{"name", "Work + Play"}}}};
    QFile state(data + "/Local State");
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(QJsonDocument(QJsonObject{{"profile", QJsonObject{{"info_cache", cache}}}}).toJson());
    state.close();

    const Browser chrome = w.launch();
    w.show(chrome, "https://news.example/");
    w.start(std::nullopt);
    EXPECT_TRUE(w.steers(chrome).isEmpty()) << "the first scan only starts the folder scan";
    QThreadPool::globalInstance()->waitForDone();
    w.drain();
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.steers(chrome).size(), 1);
    EXPECT_EQ(QUrl(w.steers(chrome)[0]).fragment(QUrl::FullyEncoded), "d=VeePN&n=Work%20%2B%20Play");

    // The shield page's request for the extensions page opens it.
    QUrl answer(w.rawSteers(chrome)[0]);
    QUrlQuery items(answer);
    items.addQueryItem("ext", "1");
    answer.setQuery(items);
    w.show(chrome, answer);
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.steers(chrome).last(), "chrome://extensions");

    // Two blocks within two seconds, even in two browsers, show the shield once; Safari is never
    // scanned for installed extensions.
    const Browser brave = w.launch(QStringLiteral("com.brave.Browser"), QString());
    const QString braveData = w.t->paths().applicationSupport() + "/BraveSoftware/Brave-Browser/Default/extensions";
    QDir().mkpath(braveData);
    QFile addon(braveData + "/{732216ec-0dab-43bb-ac85-4b5e1977599d}.xpi");
    ASSERT_TRUE(addon.open(QIODevice::WriteOnly));
    addon.close();
    w.show(brave, "https://news.example/");
    w.watcher->rearm();
    QThreadPool::globalInstance()->waitForDone();
    w.drain();
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(w.shield.shown.isEmpty()) << "Chrome's block a second ago holds it off";
    w.advance(std::chrono::seconds(1));
    ASSERT_EQ(w.shield.shown.size(), 1);
    EXPECT_EQ(w.shield.shown[0].subject, "Surfshark VPN");
    EXPECT_EQ(w.shield.shown[0].reason, BlockReason::vpnExtension);

    const Browser safari = w.launch(QStringLiteral("com.apple.Safari"));
    w.show(safari, "https://news.example/");
    w.watcher->rearm();
    EXPECT_FALSE(w.watcher->vpnExtension().contains("com.apple.Safari"));
    EXPECT_EQ(w.watcher->lastHost(), QString("news.example"));
}
