// The real Chromium read through the real accessibility, as a user's is (its tree is built once the
// desktop's accessibility is on and a client asks; the watcher asks): the address of a page a local
// server serves, the application's own shield and pause pages served on loopback, and the application's
// blocking steering the browser's tab to them. The browser starts once for all the tests here; they skip
// where Chromium is not installed.
#include "BlockingApp.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/RealChromium.h"
#include "support/RecordingShield.h"

#include "web-pages/LocalPageServer.h"
#include "web-pages/WatcherPageServing.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Chromium on its desktop, and a loopback server with a plain page and the application's pages.
struct ChromiumPages {
    ChromiumDesktop chromium;
    std::unique_ptr<LocalPageServer> pages;
    QString failure;

    ChromiumPages()
    {
        if (!chromium.ready())
            return;
        const QString page = chromium.scratch.filePath(QStringLiteral("page.html"));
        QFile file(page);
        file.open(QIODevice::WriteOnly);
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Local page</title></head>"
                   "<body><p>A local page.</p></body></html>\n");
        file.close();
        pages = std::make_unique<LocalPageServer>(chromium.clock);
        const QString resources = QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/"));
        if (!pages->addPage(QStringLiteral("/page/"), page)
            || !pages->addPage(QString::fromLatin1(LocalPageServer::shieldRoute), resources + QStringLiteral("shield.html"))
            || !pages->addPage(QString::fromLatin1(LocalPageServer::pauseRoute), resources + QStringLiteral("pause.html"))
            || !pages->listen())
            failure = QStringLiteral("the local pages could not be served");
    }

    RealChromium& browser() { return static_cast<RealChromium&>(*chromium.browser); }
    platform::AtSpiAccessibility& ax() { return *chromium.ax; }

    // Wakes the browser's tree for a test that reads it without the application's watcher.
    bool wake()
    {
        woken = woken || browser().wake(ax());
        return woken;
    }
    bool woken = false;

    std::string front()
    {
        const RealBrowser::FrontPage shown = browser().readFrontPage(ax());
        return "front window: " + shown.windowTitle.toStdString() + ", field: "
            + shown.addressText.value_or(QStringLiteral("(none)")).toStdString()
            + ", document: " + shown.documentAddress.value_or(QStringLiteral("(none)")).toStdString();
    }
};

class RealChromiumDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ChromiumPages; }
    static void TearDownTestSuite()
    {
        if (shared && shared->chromium.browser) {
            EXPECT_TRUE(shared->chromium.browser->quit()) << "the browser had to be killed";
        }
        delete shared;
        shared = nullptr;
    }

    void SetUp() override
    {
        if (!shared->chromium.skipReason.isEmpty())
            GTEST_SKIP() << shared->chromium.skipReason.toStdString();
        ASSERT_TRUE(shared->chromium.failure.isEmpty()) << shared->chromium.failure.toStdString();
        ASSERT_TRUE(shared->failure.isEmpty()) << shared->failure.toStdString();
    }

    static ChromiumPages* shared;
};

ChromiumPages* RealChromiumDesktop::shared = nullptr;

TEST_F(RealChromiumDesktop, aBlockedSiteIsSteeredToTheShieldAndAGuardedSiteToThePause)
{
    LocalHttpServer site;
    ASSERT_TRUE(browserdesktop::serveSite(site));

    browserdesktop::BlockingApp app(shared->chromium);
    ASSERT_NE(app.pages, nullptr) << "the application's pages are served";
    app.blockAllTheTime(QStringLiteral("blocked.localhost"));
    app.platform->standardDefaults().set(QString::fromLatin1(GuardedItemsStore::guardedItemsKey),
                                         QStringList{QStringLiteral("web:paused.localhost")});

    // Until a client asks, the browser's window has no contents to read (when this runs first): the
    // watcher asks as it starts watching the browser in front.
    const QUrl blocked = browserdesktop::siteAddress(site, "blocked");
    ASSERT_TRUE(shared->browser().openInNewTab(blocked));
    ASSERT_TRUE(app.loads(shared->browser(), shared->ax(), QStringLiteral("A site"))) << shared->front();
    if (!shared->woken) {
        EXPECT_EQ(shared->browser().readFrontPage(shared->ax()).addressText, std::nullopt);
    }
    app.engine->start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(app.watcher->isStarted());

    // The blocked site is read, and its tab is steered (Ctrl+L, the address typed, Return) to the shield page.
    ASSERT_TRUE(app.scanUntilShielded(shared->browser(), shared->ax(), QStringLiteral("blocked.localhost")))
        << shared->front() << app.state();
    EXPECT_TRUE(app.loads(shared->browser(), shared->ax(), QStringLiteral("This site is blocked"))) << shared->front();
    QUrl shieldPage;
    ASSERT_TRUE(eventually([&] {
        shieldPage = QUrl(shared->browser().readFrontPage(shared->ax()).documentAddress.value_or(QString()));
        return shieldPage.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == app.pages->shieldPageAddress();
    })) << shared->front();
    EXPECT_EQ(QUrlQuery(shieldPage).queryItemValue(QStringLiteral("reason")), QStringLiteral("site"));
    EXPECT_TRUE(app.shield->shown.isEmpty()) << "the tab is steered, not covered";

    // A guarded site is steered to the served pause page, and left alone while that shows.
    const QUrl guarded = browserdesktop::siteAddress(site, "paused");
    ASSERT_TRUE(shared->browser().openInNewTab(guarded));
    ASSERT_TRUE(app.scanUntil(shared->browser(), shared->ax(), [&](const QUrl& shown) {
        // The whole address typed: the field shows each character as it comes.
        return app.watcher->pages().isPausePage(shown)
            && QUrlQuery(shown).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded) == guarded.toString();
    })) << shared->front() << app.state();
    EXPECT_TRUE(app.loads(shared->browser(), shared->ax(), QStringLiteral("Vesk Redav"))) << shared->front();
    std::optional<QString> pauseDocument;
    ASSERT_TRUE(eventually([&] {
        pauseDocument = shared->browser().readFrontPage(shared->ax()).documentAddress;
        return pauseDocument && app.watcher->pages().isPausePage(QUrl(*pauseDocument));
    })) << shared->front();
    EXPECT_EQ(QUrlQuery(QUrl(*pauseDocument)).queryItemValue(QStringLiteral("continue"), QUrl::FullyDecoded),
              QStringLiteral("Continue to paused.localhost"));
    EXPECT_EQ(app.watcher->pending(), std::optional<PausedApp>(PausedApp{QStringLiteral("web:paused.localhost")}));
    for (int i = 0; i < 5; ++i) {
        app.clock->advance(BrowserWatcher::scanInterval);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shared->browser().readFrontPage(shared->ax()).windowTitle, shared->browser().windowTitle(QStringLiteral("Vesk Redav")))
        << "the pause page stays: " << shared->front();
    shared->woken = true;
}


TEST_F(RealChromiumDesktop, readsTheAddressOfALocalPageFromTheFieldAndTheDocument)
{
    QUrl address = shared->pages->address(QStringLiteral("/page/"));
    address.setQuery(QStringLiteral("q=one&lang=en"));
    ASSERT_TRUE(shared->wake()) << shared->front();
    ASSERT_TRUE(shared->browser().openInNewTab(address));
    ASSERT_TRUE(shared->browser().waitForDocument(shared->ax(), address)) << shared->front();
    ASSERT_TRUE(browserdesktop::BlockingApp::loads(shared->browser(), shared->ax(), QStringLiteral("Local page")))
        << shared->front();

    const RealBrowser::FrontPage front = shared->browser().readFrontPage(shared->ax());
    EXPECT_EQ(front.windowTitle, QStringLiteral("Local page - Chromium"));
    EXPECT_EQ(front.documentAddress, address.toString());
    // The field leaves the scheme out.
    EXPECT_EQ(front.addressText, address.toString(QUrl::RemoveScheme).mid(2));
    EXPECT_EQ(shared->browser().fieldAddress(front), address);
}

TEST_F(RealChromiumDesktop, theLoopbackShieldAndPausePagesShowWhatTheirAddressesSayAsText)
{
    struct Case {
        QUrl address;
        QString title;
        QString needle;
        QString shown;
    };
    QUrl shield = shared->pages->shieldPageAddress();
    shield.setQuery(QStringLiteral("reason=site&lang=en"));
    shield.setFragment(QStringLiteral("d=%3Cb%3Eexample.com%3C%2Fb%3E"), QUrl::StrictMode);
    QUrl pause = shared->pages->pausePageAddress();
    pause.setQuery(QStringLiteral("in=%3Cb%3EBreathe%20in%3C%2Fb%3E&out=Breathe%20out&attempts=3"
                                  "&wait=Wait%20for%20%3Cimg%20src%3Dx%3E9s"
                                  "&dismiss=I%20don%27t%20want%20to%20open%20it&url=https%3A%2F%2Fexample.com%2F"));
    const Case cases[] = {
        {shield, QStringLiteral("This site is blocked"), QStringLiteral("example.com"), QStringLiteral("<b>example.com</b>")},
        {pause, QStringLiteral("Vesk Redav"), QStringLiteral("Breathe in"), QStringLiteral("<b>Breathe in</b>")},
        {pause, QStringLiteral("Vesk Redav"), QStringLiteral("Wait for"), QStringLiteral("Wait for <img src=x>9s")},
    };
    ASSERT_TRUE(shared->wake()) << shared->front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle.toStdString());
        ASSERT_TRUE(shared->browser().openInNewTab(c.address));
        ASSERT_TRUE(shared->browser().waitForDocument(shared->ax(), c.address)) << shared->front();
        EXPECT_TRUE(browserdesktop::BlockingApp::loads(shared->browser(), shared->ax(), c.title)) << shared->front();
        const RealBrowser::FrontPage front = shared->browser().readFrontPage(shared->ax());
        ASSERT_TRUE(front.document.has_value());
        EXPECT_EQ(browserdesktop::pageTextContaining(shared->ax(), *front.document, c.needle), c.shown);
    }
}

} // namespace
