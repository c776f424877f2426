/*
 * Checks how an address becomes a verdict, in two ways. The static judging calls of BrowserWatcher
 * are run on tables of addresses and on generated policies, whose answers are compared with plain,
 * slow rules written out here. The tests of steering run a whole watcher in a simulated World: the
 * settings and the page come first, start() then scans, and advance() brings the later scans.
 * Their result is read from the shield address written into the browser's field. Throttling goes
 * by the World's clock, so the order and size of the time steps are part of these tests.
 */
#include "watchers/BrowserWatcher.h"

#include "blocking/OrgPolicy.h"
#include "blocking/PCSchedule.h"
#include "blocking/HostNormalization.h"
#include "blocking/RiskyWords.h"

#include "BrowserWorld.h"

#include <QUrlQuery>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;
using WebContentSettings::FilterPolicy;

namespace {

QSet<WebDomain> domains(const QStringList& texts)
{
    QSet<WebDomain> set;
    for (const QString& text : texts)
        set.insert(WebDomain{text});
    return set;
}

FilterPolicy policy(const QStringList& blocked, const QStringList& except = {}, const QStringList& hard = {},
                    const QList<QStringList>& allowOnly = {})
{
    FilterPolicy p;
    // A hard site is put on the plain list too. Thus policy({}, {"both.com"}, {"both.com"}) has
    // both.com blocked, excepted and hard, and the hard entry alone decides that it stays blocked.
    p.blocked = domains(blocked + hard);
    p.except = domains(except);
    p.hard = domains(hard);
    // Each list remains a set of its own, because a host has to be on all of them to pass.
    for (const QStringList& list : allowOnly)
        p.allowOnly << domains(list);
    return p;
}

// The reason item of the last address written into the browser's field.
QString steeredReason(World& w, const Browser& b)
{
    const QStringList steers = w.steers(b);
    return steers.isEmpty() ? QStringLiteral("no steer") : QUrlQuery(QUrl(steers.last())).queryItemValue("reason");
}

} // namespace

TEST(SiteJudging, AddressesAreJudgedByThePolicy)
{
    // both.com is blocked and excepted at once; google.com is on the list so that the new-tab
    // address passes by its path and not for want of an entry.
    const FilterPolicy plain = policy({"bad.com", "both.com", "google.com"}, {"both.com"});
    const FilterPolicy hard = policy({}, {"both.com"}, {"both.com"});
    const FilterPolicy twoLists = policy({}, {}, {}, {{"a.com", "b.com"}, {"a.com"}});
    const FilterPolicy allowOnly = policy({}, {}, {}, {{"a.com"}});
    const struct {
        const FilterPolicy& policy;
        const char* url;
        bool blocked;
    } cases[] = {
        {plain, "https://bad.com/x", true},
        {plain, "https://m.bad.com/", true},
        {plain, "https://notbad.com/", false},
        {plain, "https://both.com/", false}, // excepted
        {hard, "https://both.com/", true},   // hard wins over the exception
        {twoLists, "https://a.com/", false},
        {twoLists, "https://b.com/", true}, // on one list only
        {twoLists, "https://c.com/", true},
        {plain, "view-source:https://bad.com/page", true},
        {plain, "blob:https://good.com/1234-5678", false},
        {plain, "blob:https://bad.com/1234-5678", true},
        // Allow-only: nothing else to judge.
        {allowOnly, "about:blank", false},
        {allowOnly, "chrome://settings", false},
        {allowOnly, "data:text/html,hello", true},
        {allowOnly, "file:///tmp/page.html", true},
        {allowOnly, "chrome://newtab/?url=https://a.com/", true}, // whatever the item holds
        // Without allow-only lists the "url" item is judged when it is a web address.
        {plain, "chrome://interstitial/?url=https%3A%2F%2Fbad.com%2F", true},
        {plain, "chrome://interstitial/?url=ftp://bad.com/", false},
        {plain, "chrome://interstitial/?url", false},
        // The browser's new-tab page served by the search engine's host.
        {plain, "https://www.google.com/_/chrome/newtab", false},
        {plain, "https://google.com/_/chrome/newtab", false},
        {plain, "https://google.com/search?q=x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserWatcher::isBlocked(QUrl(c.url), c.policy), c.blocked) << c.url;
    EXPECT_FALSE(BrowserWatcher::isBlockedIfPolicy(QUrl("https://bad.com/"), std::nullopt));
    EXPECT_TRUE(BrowserWatcher::isBlockedIfPolicy(QUrl("https://bad.com/"), plain));
}

TEST(SiteJudging, PathRulesMatchTheirPrefixAndWhatLiesBelowIt)
{
    QList<URLPathRule> rules = URLPathRule::all();
    // A prefix ending in a slash matches itself alone: for /a/b the path would have to begin with
    // /a//, the prefix plus the separator.
    rules << URLPathRule{"slash", "example.com", {"/a/"}, "Slash"};
    const struct {
        const char* url;
        const char* rule;
    } cases[] = {
        {"https://youtube.com/shorts", "youtube_shorts"},
        {"https://www.YouTube.com/Shorts/abc", "youtube_shorts"},
        {"http://m.youtube.com/shorts/x?y=1", "youtube_shorts"},
        {"https://youtube.com/shortsfoo", ""},
        {"https://youtube.com/watch?v=shorts", ""},
        {"https://notyoutube.com/shorts", ""},
        {"https://instagram.com/reel/abc", "instagram_reels"},
        {"ftp://youtube.com/shorts", ""},
        {"about:shorts", ""},
        {"https://example.com/a/", "slash"},
        {"https://example.com/a/b", ""},
    };
    for (const auto& c : cases) {
        const std::optional<URLPathRule> rule = BrowserWatcher::matchingPathRule(QUrl(c.url), rules);
        EXPECT_EQ(rule ? rule->id : QString(), QString(c.rule)) << c.url;
    }
    EXPECT_FALSE(BrowserWatcher::matchingPathRule(QUrl("https://youtube.com/shorts"), {}));
}

namespace {

// The host rules as they were before the indexes: every entry normalised and compared on every call.
bool referenceWithin(const QString& host, const QString& domain)
{
    // The character before the matched end has to be a dot. For notexample.com and example.com it
    // is at 14 - 11 - 1 = 2, a t, so no match; for a.example.com it is at 1, a dot. The size check
    // comes first and keeps the index from going below zero.
    return host == domain
        || (host.size() > domain.size() && host.endsWith(domain)
            && host.at(host.size() - domain.size() - 1) == QLatin1Char('.'));
}

bool referenceInSet(const QSet<WebDomain>& set, const QString& host)
{
    return std::any_of(set.cbegin(), set.cend(),
                       [&](const WebDomain& entry) { return referenceWithin(host, normalizeHost(entry.domain)); });
}

// The verdict on an http(s) address with a host (not the new-tab page), and the first path rule it meets.
bool referenceHostBlocked(const QString& urlHost, const FilterPolicy& policy)
{
    const QString h = normalizeHost(urlHost);
    // Hard entries are asked first, since the exception below would otherwise free them.
    if (referenceInSet(policy.hard, h))
        return true;
    // An exception lifts the block list alone; the host still has to pass the allow-only lists.
    if (referenceInSet(policy.blocked, h) && !referenceInSet(policy.except, h))
        return true;
    // Missing from one list is enough to be blocked. Without lists any_of is false and the host
    // passes; a list that is empty blocks every host.
    return std::any_of(policy.allowOnly.cbegin(), policy.allowOnly.cend(),
                       [&](const QSet<WebDomain>& allowed) { return !referenceInSet(allowed, h); });
}

QString referencePathRule(const QString& urlHost, const QString& urlPath, const QList<URLPathRule>& rules)
{
    const QString h = normalizeHost(urlHost);
    const QString path = urlPath.toLower();
    // The first rule in list order wins, so a later rule for the same host counts when the earlier
    // ones' prefixes do not fit.
    for (const URLPathRule& rule : rules) {
        if (!referenceWithin(h, normalizeHost(rule.host)))
            continue;
        for (const QString& prefix : rule.pathPrefixes) {
            if (path == prefix.toLower() || path.startsWith(prefix.toLower() + '/'))
                return rule.id;
        }
    }
    return {};
}

} // namespace

TEST(SiteJudging, TheJudgeGivesTheAnswersOfTheListRulesOnGeneratedPolicies)
{
    // A fixed seed repeats the engine's numbers on every run. How the distribution maps them may
    // differ between standard libraries, so nothing below relies on a certain policy.
    std::mt19937 random(1216);
    const auto pick = [&random](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
    const QStringList labels{"example", "notexample", "www", "a", "news", "com", "org", "xn--bcher-kva", "EXAMPLE"};
    // Ways an entry may be written: with www, a closing dot, a scheme and path, or spaces, with
    // letters glued in front, or with no domain in it at all.
    const QStringList dress{"%1", "www.%1", "%1.", "HTTPS://%1/x", " %1 ", "not%1", "", "www."};
    const auto domain = [&] {
        QStringList parts;
        for (int i = pick(2); i >= 0; --i)
            parts << labels.at(pick(int(labels.size()) - 1));
        return parts.join('.');
    };
    const auto entry = [&] { return QString(dress.at(pick(int(dress.size()) - 1))).replace("%1", domain()); };
    const auto texts = [&](int most) {
        QStringList list;
        for (int i = pick(most); i > 0; --i)
            list << entry();
        return list;
    };
    const QStringList paths{"/", "/shorts", "/Shorts/x", "/reel", "/a", "/a/b", "/shortsx"};
    const QStringList prefixes{"/shorts", "/reel", "/a/", "/A"};

    int blocked = 0;
    for (int round = 0; round < 1500; ++round) {
        QList<QStringList> allowOnly;
        // pick(3) - 1 is -1, 0, 1 or 2, so about half the policies get no allow-only list. With a
        // list many generated hosts would be blocked for that alone, hiding the other rules.
        for (int i = pick(3) - 1; i > 0; --i)
            allowOnly << texts(4);
        FilterPolicy p = policy(texts(8), texts(3), texts(3), allowOnly);
        // The identifiers count down in list order, say 3, 2, 1, so a wrong choice between two
        // rules that both fit shows in the identifier.
        for (int i = pick(4); i > 0; --i)
            p.pathRules << URLPathRule{QString::number(i), entry(), {prefixes.at(pick(3)), prefixes.at(pick(3))}, "r"};

        for (int j = 0; j < 4; ++j) {
            QString host = domain();
            if (pick(1) == 0)
                host = (pick(1) ? "www." : "shop.") + host;
            const QString path = paths.at(pick(int(paths.size()) - 1));
            const QUrl url("https://" + host + path);
            // QUrl leaves the host empty when it refuses the text; the reference rules hold for
            // addresses with a host only.
            if (url.host().isEmpty())
                continue;
            const bool expected = referenceHostBlocked(url.host(), p);
            blocked += expected;
            EXPECT_EQ(BrowserWatcher::isBlocked(url, p), expected) << url.toString().toStdString();
            const std::optional<URLPathRule> rule = BrowserWatcher::matchingPathRule(url, p.pathRules);
            EXPECT_EQ(rule ? rule->id : QString(), referencePathRule(url.host(), url.path(), p.pathRules))
                << url.toString().toStdString();
        }
    }
    // Of at most 1500 * 4 = 6000 addresses both verdicts have to occur often; otherwise the
    // comparison would say little about one of them.
    EXPECT_GT(blocked, 1000);
    EXPECT_LT(blocked, 5000);
}

// Moving about inside a guarded site is no new entry: from b.example.com to a.example.com nothing
// matches, while arriving from other.com or with no previous host does.
TEST(SiteJudging, AGuardedSiteMatchesOnlyWhenEnteredFromElsewhere)
{
    World w;
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com", "web:www.News.org"});
    const HostIndex& guarded = GuardedItemsStore::guardedSiteIndex(w.defaults());
    const struct {
        const char* host;
        std::optional<QString> previous;
        const char* match;
    } cases[] = {
        {"news.example.com", std::nullopt, "example.com"},
        {"badexample.com", std::nullopt, ""},
        {"example.com", QString("other.com"), "example.com"},
        {"example.com", QString("www.example.com"), ""},
        {"a.example.com", QString("b.example.com"), ""},
        {"news.org", QString("example.com"), "news.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserWatcher::guardedSiteMatch(c.host, guarded, c.previous).value_or(QString()), QString(c.match))
            << c.host;
}

TEST(SiteJudging, TheGuardedSiteIndexFollowsTheStoredKeys)
{
    World w;
    // The index is fetched anew on each call, so each check sees what the keys hold at that
    // moment.
    const auto match = [&w](const char* host) {
        return BrowserWatcher::guardedSiteMatch(host, GuardedItemsStore::guardedSiteIndex(w.defaults()), std::nullopt)
            .value_or(QString());
    };
    EXPECT_EQ(match("a.example.com"), "");
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com"});
    EXPECT_EQ(match("a.example.com"), "example.com");
    // The first guarded site in stored order wins, also when a later one is nearer the host.
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:example.com", "web:a.example.com"});
    EXPECT_EQ(match("x.a.example.com"), "example.com");
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QStringList{"web:a.example.com", "web:example.com"});
    EXPECT_EQ(match("x.a.example.com"), "a.example.com");
    w.defaults().set(GuardedItemsStore::guardedItemsKey, QVariantList{"web:example.com", 7});
    EXPECT_EQ(match("a.example.com"), "") << "an array holding anything but texts guards nothing";
    w.defaults().remove(GuardedItemsStore::guardedItemsKey);
    EXPECT_EQ(match("a.example.com"), "");
}

TEST(SiteJudging, APageIsScannedForWordsOncePerTenSeconds)
{
    World w;
    const QDateTime t0 = w.now();
    const QUrl page("https://example.com/a");
    EXPECT_TRUE(w.watcher->shouldScanPage(page, t0));
    EXPECT_FALSE(w.watcher->shouldScanPage(page, t0.addSecs(9)));
    EXPECT_TRUE(w.watcher->shouldScanPage(QUrl("https://example.com/b"), t0.addSecs(9)));
    // Still nine seconds after the first scan, yet allowed: the scan of the other address has
    // taken the place of this one.
    EXPECT_TRUE(w.watcher->shouldScanPage(page, t0.addSecs(9)));
    // Ten seconds counted from the scan just before, at 9, and the bound itself is enough.
    EXPECT_TRUE(w.watcher->shouldScanPage(page, t0.addSecs(19)));
}

TEST(SiteJudging, ABlockedSiteShowsWhyItIsBlocked)
{
    const struct {
        const char* what;
        std::function<void(World&)> setUp;
        const char* reason;
    } cases[] = {
        {"a websites session", [](World& w) { w.storeWebsitesSession("s", "bad.com"); }, "site"},
        {"the organisation's sites", [](World& w) { w.defaults().set(OrgPolicy::customBlockedSitesKey, QStringList{"bad.com"}); },
         "org_site"},
        {"nothing known", [](World&) {}, "category"},
    };
    for (const auto& c : cases) {
        World w;
        c.setUp(w);
        const Browser b = w.launch();
        w.show(b, "https://www.bad.com/page");
        // The policy is the same in each case; the reason has to come from what was stored
        // beforehand, with category when nothing there names the site.
        w.start(World::blocking({"bad.com"}));
        EXPECT_EQ(steeredReason(w, b), QString(c.reason)) << c.what;
    }
}

TEST(SiteJudging, TwoPathRulesOfOneHostThrottleApart)
{
    World w;
    FilterPolicy p;
    p.pathRules = {{"x", "example.com", {"/x"}, "X"}, {"y", "example.com", {"/y"}, "Y"}};
    const Browser b = w.launch();
    w.show(b, "https://example.com/x/1");
    w.start(p);
    // The start blocked /x/1. /x/2 falls under the same rule within the throttle time and adds
    // nothing, while /y belongs to another rule and is steered at once: two steers, both counted
    // for the one host.
    w.show(b, "https://example.com/x/2");
    w.advance(BrowserWatcher::scanInterval);
    w.show(b, "https://example.com/y");
    w.advance(BrowserWatcher::scanInterval);

    ASSERT_EQ(w.steers(b).size(), 2);
    for (const QString& steer : w.steers(b)) {
        const QUrlQuery query{QUrl(steer)};
        EXPECT_EQ(query.queryItemValue("reason"), "path_rule");
        EXPECT_FALSE(query.hasQueryItem("ask"));
    }
    EXPECT_EQ(w.blockedToday("example.com"), 2);
}

TEST(SiteJudging, TheMakersOwnServicePagesAreNeverJudged)
{
    World w;
    const Browser b = w.launch();
    w.show(b, "https://veskredav.quorle.com/account");
    w.start(World::blocking({"quorle.com"}));
    w.show(b, "https://api.fleet-staging.quorle.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_TRUE(w.steers(b).isEmpty());
    // Shows that the page was read and let pass, rather than not scanned at all.
    EXPECT_EQ(w.watcher->lastHost(), QString("api.fleet-staging.quorle.com"));

    // The exemption covers certain hosts of the domain, not the bare domain itself.
    w.show(b, "https://quorle.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.steers(b).size(), 1);
}

TEST(SiteJudging, ARiskyWordInThePageBlocksItOncePerScanOfTheAddress)
{
    World w;
    w.setUserGuard(RiskyWords::guardId, true);
    // Taken from the list itself, so the test stays valid when the words change; the list must not
    // be empty.
    const QString word = *RiskyWords::highRiskCoreWords().cbegin();
    const Browser b = w.launch();
    w.ax().addElement(b.web, {{"AXRole", QString("AXStaticText")}, {"AXValue", QString("read about %1 here").arg(word)}});
    w.show(b, "https://words.example/1");
    w.start(std::nullopt);
    EXPECT_EQ(steeredReason(w, b), "risky_word");
    EXPECT_EQ(w.ax().requests().filter(QStringLiteral("set %1:0 AXManualAccessibility").arg(b.pid)).size(), 1)
        << "the tree is woken for the first page scan";

    // The same address is not read again within 10 seconds: it passes.
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.steers(b).size(), 1);
    EXPECT_EQ(w.watcher->lastHost(), QString("words.example"));

    // Another address is read at once (once the block of the host may show again).
    w.advance(std::chrono::milliseconds(1500));
    // One scan interval and 1500 ms have passed since the first block, which fills the two seconds
    // in which a host is not blocked again.
    w.show(b, "https://words.example/2");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.steers(b).size(), 2);
}

// The page's address does not change between the tabs; the description of the pressed toggle
// button decides. Chats passes, Channels is blocked.
TEST(SiteJudging, WhatsAppWebsUpdatesTabIsBlocked)
{
    World w;
    w.setUserGuard("whatsapp_status", true);
    const Browser b = w.launch();
    const auto tab = w.ax().addElement(b.web, {{"AXSubrole", QString("AXToggleButton")},
                                               {"AXValue", 1.0},
                                               {"AXDescription", QString("Chats")}});
    w.show(b, "https://web.whatsapp.com/");
    w.start(std::nullopt);
    EXPECT_TRUE(w.steers(b).isEmpty());
    EXPECT_EQ(w.ax().requests().filter(QStringLiteral("set %1:0 AXManualAccessibility").arg(b.pid)).size(), 1)
        << "a guarded web application is kept awake on every scan";

    w.ax().setAttribute(tab, "AXDescription", QString("Channels"));
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(steeredReason(w, b), "whatsapp_status");

    // The guard off: the tab is a page like any other.
    World off;
    const Browser o = off.launch();
    off.ax().addElement(o.web, {{"AXSubrole", QString("AXToggleButton")}, {"AXValue", 1.0}, {"AXDescription", QString("Status")}});
    off.show(o, "https://web.whatsapp.com/");
    // The policy names a different site, so a steer here could come from the tab's description
    // alone.
    off.start(World::blocking({"other.example"}));
    EXPECT_TRUE(off.steers(o).isEmpty());
}

// Role and place decide together: a text field at (120, 80) is the search, the same role at (800,
// 700) is not, nor is a button at the first place.
TEST(SiteJudging, TelegramWebsSearchFieldIsBlocked)
{
    const struct {
        QRectF field;
        const char* role;
        bool blocked;
    } cases[] = {
        {QRectF(120, 80, 300, 30), "AXTextField", true},
        {QRectF(120, 80, 300, 30), "AXTextArea", true},
        {QRectF(800, 700, 300, 30), "AXTextField", false}, // the message field
        {QRectF(120, 80, 300, 30), "AXButton", false},
    };
    for (const auto& c : cases) {
        World w;
        w.setUserGuard("telegram_search", true);
        const Browser b = w.launch();
        const auto field = w.ax().addElement(b.web, {{"AXRole", QString(c.role)}});
        w.ax().setFrame(field, c.field);
        w.ax().setAttribute(b.app, "AXFocusedUIElement", field);
        w.show(b, "https://web.telegram.org/k/");
        w.start(std::nullopt);
        EXPECT_EQ(steeredReason(w, b) == "telegram_search", c.blocked) << c.role << " " << c.field.x();
    }
}
