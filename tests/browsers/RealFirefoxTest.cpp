// The real Firefox ESR read through the real accessibility: the address of a page a local server
// serves, the application's own shield and pause pages served on loopback, and the application's
// blocking steering the browser's tab to them. The browser starts once for all the tests here.
#include "web-pages/LocalPageServer.h"
#include "web-pages/WatcherPageServing.h"


#include "BlockingApp.h"

#include "blocking/AppLimit.h"
#include "blocking/AppLimitManager.h"
#include "blocking/AppLimitStore.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateBus.h"
#include "support/RealFirefox.h"
#include "support/RecordingShield.h"

#include "platform/AtSpiAccessibility.h"
#include "platform/DesktopEntries.h"
#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "platform/X11Connection.h"
#include "platform/X11SyntheticEvents.h"
#include "platform/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXValue;

// Sums the CPU time of all threads of this process, so time spent asleep waiting for the browser's
// replies adds nothing, nor does the browser's own work in its processes. Only the difference
// between two calls means anything.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds: 2 s and 500,000,000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Everything the tests share: the browser on its accessibility bus, and a loopback server with a plain
// page and the application's pages (served before the browser starts, whatever the order of the tests).
struct BrowserDesktop {
    // Declared first and so destroyed last: the page server below is made from this desktop's
    // clock and goes before it.
    FirefoxDesktop firefox;
    std::unique_ptr<LocalPageServer> pages;
    // This pointer and the next are borrowed from `firefox`, which owns both objects. They stay
    // null when the desktop did not get ready.
    AtSpiAccessibility* ax = nullptr;
    RealBrowser* browser = nullptr;
    // A constructor cannot end a test with ASSERT, so the failure is kept here and SetUp reports
    // it for each test.
    QString failure;

    BrowserDesktop()
    {
        // Leaves `pages`, `ax` and `browser` null, which is why SetUp looks at the desktop's skip
        // reason and failure before a test body may use them.
        if (!firefox.ready())
            return;
        ax = firefox.ax.get();
        browser = firefox.browser.get();
        const QString page = firefox.scratch.filePath(QStringLiteral("page.html"));
        QFile file(page);
        file.open(QIODevice::WriteOnly);
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Local page</title></head>"
                   "<body><p>A local page.</p></body></html>\n");
        file.close();
        pages = std::make_unique<LocalPageServer>(firefox.clock);
        const QString resources = QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/"));
        // The first step that fails ends the chain, so the server starts to listen only once all
        // three routes are in place.
        if (!pages->addPage(QStringLiteral("/page/"), page)
            || !pages->addPage(QString::fromLatin1(LocalPageServer::shieldRoute), resources + QStringLiteral("shield.html"))
            || !pages->addPage(QString::fromLatin1(LocalPageServer::pauseRoute), resources + QStringLiteral("pause.html"))
            || !pages->listen())
            failure = QStringLiteral("the local pages could not be served");
    }
};

// One browser serves the whole suite, so tabs opened by one test are still there in the next. Each
// test therefore opens its own tab and waits for its own address or title. What must not carry
// over (schedules, limits, the manual clock) belongs to the BlockingApp that a blocking test
// builds for itself.
class RealFirefoxDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = new BrowserDesktop; }
    static void TearDownTestSuite()
    {
        // The browser is null when the desktop never got ready. It is asked to quit while its
        // owner still exists, because the pointer is only borrowed.
        if (desktop && desktop->browser) {
            // EXPECT rather than ASSERT: an ASSERT would return here and leave the desktop
            // undeleted.
            EXPECT_TRUE(desktop->browser->quit()) << "the browser had to be killed";
        }
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override
    {
        // The skip comes first, so a machine that cannot run the browser reports a skip and not a
        // failure. GTEST_SKIP and a failed ASSERT both return from SetUp, and GoogleTest then does
        // not run the test body.
        if (!desktop->firefox.skipReason.isEmpty())
            GTEST_SKIP() << desktop->firefox.skipReason.toStdString();
        ASSERT_TRUE(desktop->firefox.failure.isEmpty()) << desktop->firefox.failure.toStdString();
        ASSERT_TRUE(desktop->failure.isEmpty()) << desktop->failure.toStdString();
    }

    static BrowserDesktop* desktop;
};

BrowserDesktop* RealFirefoxDesktop::desktop = nullptr;

TEST_F(RealFirefoxDesktop, readsTheAddressOfALocalPageFromTheFieldAndTheDocument)
{
    QUrl address = desktop->pages->address(QStringLiteral("/page/"));
    // With two query items in the address, a reading that dropped or cut the query would fail the
    // comparisons below.
    address.setQuery(QStringLiteral("q=one&lang=en"));
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    // Until the new tab's document is the one in front, a reading could still describe the tab of
    // an earlier test.
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString() << ", document: "
        << desktop->browser->readFrontPage(*desktop->ax).documentAddress.value_or(QString()).toStdString() << ", asked: "
        << address.toString().toStdString();

    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("Local page — Mozilla Firefox"));
    EXPECT_EQ(front.documentAddress, address.toString());
    // Firefox's field is expected to hold the entire address, the scheme included.
    EXPECT_EQ(front.addressText, address.toString());

    // The CPU this process spends on one read of the front page (median of several).
    std::vector<double> seconds;
    // An odd number of readings has a true middle one: sorted, seconds[7 / 2] is seconds[3], with
    // three below it and three above, so a single slow reading does not shift the result.
    for (int i = 0; i < 7; ++i) {
        const double before = processCpuSeconds();
        const RealFirefox::FrontPage again = desktop->browser->readFrontPage(*desktop->ax);
        seconds.push_back(processCpuSeconds() - before);
        // Checked after the time is taken, so the comparison is not part of the measurement, while
        // a fast reading that returned the wrong page still fails.
        EXPECT_EQ(again.documentAddress, address.toString());
    }
    std::sort(seconds.begin(), seconds.end());
    // Recorded as whole microseconds, the fraction cut off: a median of 0.002 s is recorded as
    // 2000 and printed below as 2 ms.
    RecordProperty("addressReadCpuMicroseconds", int(seconds[seconds.size() / 2] * 1e6));
    std::cout << "one address read: " << seconds[seconds.size() / 2] * 1e3 << " ms CPU (median of 7)\n";
}

TEST_F(RealFirefoxDesktop, theLoopbackShieldPageLoadsAndShowsTheSubjectAsText)
{
    QUrl address = desktop->pages->shieldPageAddress();
    address.setQuery(QStringLiteral("reason=site&lang=en"));
    // The subject travels in the fragment, which a browser does not send to the server, so the
    // page itself has to read it. StrictMode takes the text as already encoded: %3Cb%3E stands for
    // <b>.
    address.setFragment(QStringLiteral("d=%3Cb%3Eexample.com%3C%2Fb%3E"), QUrl::StrictMode);
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString() << ", document: "
        << desktop->browser->readFrontPage(*desktop->ax).documentAddress.value_or(QString()).toStdString() << ", asked: "
        << address.toString().toStdString();
    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("This site is blocked — Mozilla Firefox"));
    // The field shows the address as the browser prints it (some characters decoded).
    ASSERT_TRUE(front.addressText.has_value());
    EXPECT_TRUE(front.addressText->startsWith(desktop->pages->shieldPageAddress().toString()));
    EXPECT_TRUE(front.addressText->contains(QStringLiteral("example.com")));

    // The subject from the address is shown as it was written: text, not markup.
    ASSERT_TRUE(front.document.has_value());
    // The comparison is with the whole text of the element found. Had the page parsed the subject
    // as markup, the tags would be gone from the tree and the text would be a bare example.com.
    EXPECT_EQ(browserdesktop::pageTextContaining(*desktop->ax, *front.document, QStringLiteral("example.com")),
              QStringLiteral("<b>example.com</b>"));
}

TEST_F(RealFirefoxDesktop, theLoopbackPausePageLoadsAndShowsItsItemsAsText)
{
    QUrl address = desktop->pages->pausePageAddress();
    // The pause page takes its items from the query. Two of them carry encoded tags: `in` decodes
    // to <b>Breathe in</b> and `wait` to Wait for <img src=x>9s.
    address.setQuery(QStringLiteral("in=%3Cb%3EBreathe%20in%3C%2Fb%3E&out=Breathe%20out&attempts=3"
                                    "&wait=Wait%20for%20%3Cimg%20src%3Dx%3E9s"
                                    "&dismiss=I%20don%27t%20want%20to%20open%20it&url=https%3A%2F%2Fexample.com%2F"));
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString() << ", document: "
        << desktop->browser->readFrontPage(*desktop->ax).documentAddress.value_or(QString()).toStdString() << ", asked: "
        << address.toString().toStdString();
    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("Vesk Redav — Mozilla Firefox"));
    ASSERT_TRUE(front.document.has_value());
    EXPECT_EQ(browserdesktop::pageTextContaining(*desktop->ax, *front.document, QStringLiteral("Breathe in")),
              QStringLiteral("<b>Breathe in</b>"));
    // An <img> taken as markup would split this sentence around an image element, and no single
    // text would hold all of it.
    EXPECT_EQ(browserdesktop::pageTextContaining(*desktop->ax, *front.document, QStringLiteral("Wait for")),
              QStringLiteral("Wait for <img src=x>9s"));
}

// Reads the page anew when the message is built, so it tells what is in front at that moment,
// which may be later than the state that failed the check.
std::string describe(RealBrowser& browser, AtSpiAccessibility& ax)
{
    const RealFirefox::FrontPage front = browser.readFrontPage(ax);
    return "front window: " + front.windowTitle.toStdString() + ", field: "
        + front.addressText.value_or(QStringLiteral("(none)")).toStdString();
}

TEST_F(RealFirefoxDesktop, aBlockedSiteIsSteeredToTheShieldAndAGuardedSiteToThePause)
{
    // Declared before the application, so the site still answers while the application is being
    // destroyed.
    LocalHttpServer site;
    ASSERT_TRUE(browserdesktop::serveSite(site));

    browserdesktop::BlockingApp app(desktop->firefox);
    ASSERT_NE(app.pages, nullptr) << "the application's pages are served";
    // The watcher has to recognise the same address that the server serves, since the checks below
    // ask it whether the tab shows the pause page.
    ASSERT_EQ(app.watcher->pages().servedPausePage(), app.pages->pausePageAddress());
    app.blockAllTheTime(QStringLiteral("blocked.localhost"));
    // The guarded site is stored as "web:" and its host, the same token that pending() has to name
    // further down. It and the schedule are stored before the engine starts.
    app.platform->standardDefaults().set(QString::fromLatin1(GuardedItemsStore::guardedItemsKey),
                                         QStringList{QStringLiteral("web:paused.localhost")});
    app.engine->start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(app.watcher->isStarted());

    // The blocked site is read, and its tab is steered (Ctrl+L, the address typed, Return) to the shield page.
    const QUrl blocked = browserdesktop::siteAddress(site, "blocked");
    ASSERT_TRUE(desktop->browser->openInNewTab(blocked));
    // The manual clock stands during this wait; scanUntilShielded is what moves it on.
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, blocked)) << describe(*desktop->browser, *desktop->ax);
    ASSERT_TRUE(app.scanUntilShielded(*desktop->browser, *desktop->ax, QStringLiteral("blocked.localhost")))
        << describe(*desktop->browser, *desktop->ax) << app.state();
    const QUrl shielded(*desktop->browser->readFrontPage(*desktop->ax).addressText);
    EXPECT_EQ(QUrlQuery(shielded).queryItemValue(QStringLiteral("reason")), QStringLiteral("site"));
    // The subject is in the fragment, out of reach of a lookup in the query, so the whole address
    // is searched for it.
    EXPECT_TRUE(shielded.toString().contains(QStringLiteral("blocked.localhost"))) << shielded.toString().toStdString();
    EXPECT_TRUE(app.loads(*desktop->browser, *desktop->ax, QStringLiteral("This site is blocked")))
        << describe(*desktop->browser, *desktop->ax);
    EXPECT_TRUE(app.shield->shown.isEmpty()) << "the tab is steered, not covered";

    // A guarded site is steered to the served pause page, and left alone while that shows.
    const QUrl guarded = browserdesktop::siteAddress(site, "paused");
    ASSERT_TRUE(desktop->browser->openInNewTab(guarded));
    ASSERT_TRUE(app.scanUntil(*desktop->browser, *desktop->ax, [&](const QUrl& shown) {
        // The whole address typed: the field shows each character as it comes. The site's address is the
        // document's or, while the page still loads, the field's, which leaves out the bare path "/".
        const QUrl paused(QUrlQuery(shown).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
        return app.watcher->pages().isPausePage(shown)
            && QUrlQuery(shown).hasQueryItem(QStringLiteral("url"))
            && paused.adjusted(QUrl::StripTrailingSlash) == guarded.adjusted(QUrl::StripTrailingSlash);
    })) << describe(*desktop->browser, *desktop->ax);
    const QUrl pausePage(*desktop->browser->readFrontPage(*desktop->ax).addressText);
    // The button's text is made for this site and travels in the address, so it shows that the
    // pause was built for the host that was opened.
    EXPECT_EQ(QUrlQuery(pausePage).queryItemValue(QStringLiteral("continue"), QUrl::FullyDecoded),
              QStringLiteral("Continue to paused.localhost"));
    EXPECT_EQ(app.watcher->pending(), std::optional<PausedApp>(PausedApp{QStringLiteral("web:paused.localhost")}))
        << "grace until " << MindfulPauseGrace::graceUntil(app.platform->standardDefaults(), QStringLiteral("web:paused.localhost"))
        << " now " << app.clock->now().toSecsSinceEpoch();
    EXPECT_TRUE(app.loads(*desktop->browser, *desktop->ax, QStringLiteral("Vesk Redav")))
        << describe(*desktop->browser, *desktop->ax);
}

// Times are judged on the application's manual clock, so one minute of allowance does not take a
// minute of real time. The test follows the usage from the first reading of the site, through half
// the allowance, to the moment the limit trips.
TEST_F(RealFirefoxDesktop, aSiteLimitCountsTheTimeOnTheSiteAndThenShieldsIt)
{
    LocalHttpServer site;
    ASSERT_TRUE(browserdesktop::serveSite(site));
    browserdesktop::BlockingApp app(desktop->firefox);
    ASSERT_NE(app.pages, nullptr);
    AppLimit limit;
    limit.id = QStringLiteral("browser-limit");
    limit.name = QStringLiteral("Browser limit");
    limit.sites = QStringList{QStringLiteral("limited.localhost")};
    limit.allowedMinutes = 1;
    limit.blockUntil = BlockUntil::duration(15);
    // The limit is stored and saved before the engine starts, so the first reading of the site
    // already falls under it.
    app.services->appLimits.limitStore().setLimits({limit});
    ASSERT_TRUE(app.services->appLimits.limitStore().save());
    app.engine->start();
    QCoreApplication::processEvents();

    const QUrl limited = browserdesktop::siteAddress(site, "limited");
    ASSERT_TRUE(desktop->browser->openInNewTab(limited));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, limited)) << describe(*desktop->browser, *desktop->ax);
    // From the scan that first reads the site, half the allowance, scanned as the watcher scans: all
    // of it counted, nothing blocked yet.
    const UsageTracker& usage = app.engine->usage();
    const QString key = QStringLiteral("web:limited.localhost");
    // Each attempt moves the clock by one scan, until the tracker has an open span for this site.
    ASSERT_TRUE(eventually([&] {
        app.clock->advance(BrowserWatcher::scanInterval);
        QCoreApplication::processEvents();
        return usage.currentSite && usage.currentSite->token == key;
    })) << describe(*desktop->browser, *desktop->ax) << app.state();
    // Copied, because `usage` refers to the engine's live tracker and its open span can change
    // during the scans; the trip is measured from this moment.
    const QDateTime start = usage.currentSite->since;
    EXPECT_EQ(usage.seconds.value(key), 0);
    // Sixty scans must come to the 30 s expected below, so the number of rounds depends on
    // BrowserWatcher::scanInterval and has to change with it.
    for (int i = 0; i < 60; ++i) {
        app.clock->advance(BrowserWatcher::scanInterval);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(usage.currentSite.has_value());
    EXPECT_EQ(usage.currentSite->token, key);
    // Time on the site is the sum of what is already booked and the span still open: 20 s booked
    // and a span begun 10 s ago make 30.
    const double counted = usage.seconds.value(key) + usage.currentSite->since.msecsTo(app.clock->now()) / 1000.0;
    EXPECT_NEAR(counted, 30.0, 0.5);
    EXPECT_FALSE(app.services->appLimits.limitStore().limitWithID(QStringLiteral("browser-limit"))->blockedUntilDate);
    // The field still names the site itself, so the tab has not been steered.
    EXPECT_EQ(QUrl(*desktop->browser->readFrontPage(*desktop->ax).addressText).host(), QStringLiteral("limited.localhost"));

    // Past the allowance the limit trips and the tab is steered to the shield page.
    ASSERT_TRUE(app.scanUntilShielded(*desktop->browser, *desktop->ax, QStringLiteral("limited.localhost"),
                                      QStringLiteral("Time limit reached")))
        << describe(*desktop->browser, *desktop->ax) << app.state();
    // The limit tripped at the engine's first usage check after the allowance ran out (the clock ran on
    // while the shield's address was typed, so the trip's own date is what is judged).
    const std::optional<AppLimit> tripped = app.services->appLimits.limitStore().limitWithID(QStringLiteral("browser-limit"));
    // Both dates must be present before they are read; a limit that is missing or has not tripped
    // ends the test here.
    ASSERT_TRUE(tripped && tripped->blockedUntilDate && tripped->blockedSinceDate);
    const double trippedAfter = start.msecsTo(*tripped->blockedSinceDate) / 1000.0;
    EXPECT_GE(trippedAfter, 60.0);
    // The interval's count is added as a number of seconds, so this bound holds only while
    // usageInterval is kept in seconds. An interval of 5, for example, would accept a trip between
    // 60 and 66 s after the start.
    EXPECT_LE(trippedAfter, 60.0 + double(BlockerEngine::usageInterval.count()) + 1.0);
    const QUrl shielded(*desktop->browser->readFrontPage(*desktop->ax).addressText);
    EXPECT_TRUE(shielded.toString().contains(QStringLiteral("limited.localhost"))) << shielded.toString().toStdString();
}

TEST_F(RealFirefoxDesktop, anAddressFieldThatLostTheFocusBeforeTheTypingIsNeverTypedIntoAndTheTabIsClosed)
{
    LocalHttpServer site;
    ASSERT_TRUE(browserdesktop::serveSite(site));
    browserdesktop::BlockingApp app(desktop->firefox);
    ASSERT_NE(app.pages, nullptr);
    app.blockAllTheTime(QStringLiteral("stolen.localhost"));
    app.engine->start();
    QCoreApplication::processEvents();

    const QUrl blocked = browserdesktop::siteAddress(site, "stolen");
    ASSERT_TRUE(desktop->browser->openInNewTab(blocked));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, blocked)) << describe(*desktop->browser, *desktop->ax);
    // Scans in steps shorter than the typing delay: the steer (focus, Control-L) is caught before its typing.
    const qint64 pid = desktop->browser->processIdentifier();
    ASSERT_TRUE(eventually([&] {
        app.clock->advance(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        return app.watcher->steeredShield().has_value();
    })) << describe(*desktop->browser, *desktop->ax) << app.state();
    // Read through the watcher, to get the address field and web area as the watcher finds them;
    // the focus calls below go through the application's own accessibility too, not through the
    // desktop's.
    const BrowserWatcher::Page page = app.watcher->readFrontPage(pid, QStringLiteral("firefox-esr"));
    ASSERT_TRUE(page.addressBar && page.webArea);
    const QString focused = QString::fromLatin1(platform::ax_attribute::focused);
    // A focus attribute that cannot be read, or is not a bool, counts as not focused.
    const auto fieldFocused = [&] {
        const AXValue value = app.platform->accessibility().copyAttributeValue(*page.addressBar, focused).value;
        const bool* held = std::get_if<bool>(&value);
        return held && *held;
    };
    // The browser moves to its field; then the page takes the keyboard before the address is typed.
    ASSERT_TRUE(eventually(fieldFocused)) << describe(*desktop->browser, *desktop->ax);
    // The clock has not moved since the steer was noticed, so the typing cannot fall due while the
    // two waits on the browser's focus run in real time.
    ASSERT_EQ(app.platform->accessibility().setAttributeValue(*page.webArea, focused, true), platform::AXError::success);
    ASSERT_TRUE(eventually([&] { return !fieldFocused(); })) << describe(*desktop->browser, *desktop->ax);

    // A full delay brings the typing due, however much of it had already passed when the steer was
    // noticed.
    app.clock->advance(BrowserWatcher::typingDelay);
    QCoreApplication::processEvents();
    // Nothing typed anywhere: the tab is closed (Control-W) and its window covered.
    ASSERT_EQ(app.shield->shown.size(), 1);
    EXPECT_EQ(app.shield->shown[0].subject, QStringLiteral("stolen.localhost"));
    EXPECT_FALSE(app.watcher->steeredShield());
    // A page without a document address is given the blocked one, so a moment with nothing to read
    // is not taken for a closed tab and the wait goes on.
    EXPECT_TRUE(eventually([&] {
        return desktop->browser->readFrontPage(*desktop->ax).documentAddress.value_or(blocked.toString())
            != blocked.toString();
    })) << describe(*desktop->browser, *desktop->ax);
    EXPECT_FALSE(desktop->browser->readFrontPage(*desktop->ax).addressText.value_or(QString()).contains(
        app.pages->shieldPageAddress().toString()))
        << describe(*desktop->browser, *desktop->ax);
}

} // namespace
