// The real Firefox ESR read through the real accessibility: the address of a page a local server
// serves, the application's own shield and pause pages served on loopback, and the application's
// blocking steering the browser's tab to them. The browser starts once for all the tests here.
#include "web-pages/LocalPageServer.h"
#include "web-pages/WatcherPageServing.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/PCSchedule.h"
#include "protection/MacRelaunchRuzav.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/WebMindfulPause.h"
#include "websites/WebsiteItem.h"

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

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The first text of the page's tree that contains `needle`, once the page has shown it.
std::optional<QString> pageTextContaining(AtSpiAccessibility& ax, const AXElement& document, const QString& needle)
{
    std::optional<QString> found;
    eventually([&] {
        ax.walk(document, {}, [&](const AXElement& element, int) {
            const AXValue value = ax.copyAttributeValue(element, QStringLiteral("AXValue")).value;
            const auto* text = std::get_if<QString>(&value);
            if (text && text->contains(needle)) {
                found = *text;
                return AtSpiAccessibility::WalkStep::stop;
            }
            return AtSpiAccessibility::WalkStep::descend;
        });
        return found.has_value();
    });
    return found;
}

// Everything the tests share: the browser on its accessibility bus, and a loopback server with a plain
// page and the application's pages (served before the browser starts, whatever the order of the tests).
struct BrowserDesktop {
    FirefoxDesktop firefox;
    std::unique_ptr<LocalPageServer> pages;
    AtSpiAccessibility* ax = nullptr;
    RealFirefox* browser = nullptr;
    QString failure;

    BrowserDesktop()
    {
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
        if (!pages->addPage(QStringLiteral("/page/"), page)
            || !pages->addPage(QString::fromLatin1(LocalPageServer::shieldRoute), resources + QStringLiteral("shield.html"))
            || !pages->addPage(QString::fromLatin1(LocalPageServer::pauseRoute), resources + QStringLiteral("pause.html"))
            || !pages->listen())
            failure = QStringLiteral("the local pages could not be served");
    }
};

class RealFirefoxDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = new BrowserDesktop; }
    static void TearDownTestSuite()
    {
        if (desktop && desktop->browser) {
            EXPECT_TRUE(desktop->browser->quit()) << "the browser had to be killed";
        }
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override
    {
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
    address.setQuery(QStringLiteral("q=one&lang=en"));
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString() << ", document: "
        << desktop->browser->readFrontPage(*desktop->ax).documentAddress.value_or(QString()).toStdString() << ", asked: "
        << address.toString().toStdString();

    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("Local page — Mozilla Firefox"));
    EXPECT_EQ(front.documentAddress, address.toString());
    EXPECT_EQ(front.addressText, address.toString());

    // The CPU this process spends on one read of the front page (median of several).
    std::vector<double> seconds;
    for (int i = 0; i < 7; ++i) {
        const double before = processCpuSeconds();
        const RealFirefox::FrontPage again = desktop->browser->readFrontPage(*desktop->ax);
        seconds.push_back(processCpuSeconds() - before);
        EXPECT_EQ(again.documentAddress, address.toString());
    }
    std::sort(seconds.begin(), seconds.end());
    RecordProperty("addressReadCpuMicroseconds", int(seconds[seconds.size() / 2] * 1e6));
    std::cout << "one address read: " << seconds[seconds.size() / 2] * 1e3 << " ms CPU (median of 7)\n";
}

TEST_F(RealFirefoxDesktop, theLoopbackShieldPageLoadsAndShowsTheSubjectAsText)
{
    QUrl address = desktop->pages->shieldPageAddress();
    address.setQuery(QStringLiteral("reason=site&lang=en"));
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
    EXPECT_EQ(pageTextContaining(*desktop->ax, *front.document, QStringLiteral("example.com")),
              QStringLiteral("<b>example.com</b>"));
}

TEST_F(RealFirefoxDesktop, theLoopbackPausePageLoadsAndShowsItsItemsAsText)
{
    QUrl address = desktop->pages->pausePageAddress();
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
    EXPECT_EQ(pageTextContaining(*desktop->ax, *front.document, QStringLiteral("Breathe in")),
              QStringLiteral("<b>Breathe in</b>"));
    EXPECT_EQ(pageTextContaining(*desktop->ax, *front.document, QStringLiteral("Wait for")),
              QStringLiteral("Wait for <img src=x>9s"));
}

// The application's blocking on the test's desktop: a signed-in personal computer whose platform has the
// real workspace and XTest input of this display, the real accessibility on the browser's bus and a
// manual clock; the bundle's shield and pause pages served on loopback as the application serves them.
struct BlockingApp {
    explicit BlockingApp(FirefoxDesktop& firefox)
    {
        const QString resources = root.filePath(QStringLiteral("Vesk Redav.app/Contents/Resources/"));
        QDir().mkpath(resources);
        const QString source = QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/"));
        for (const char* page : {"shield.html", "pause.html"})
            QFile::copy(source + QLatin1String(page), resources + QLatin1String(page));

        auto manual = std::make_unique<platform::ManualClock>();
        clock = manual.get();
        platform::Platform::Parts parts;
        parts.clock = std::move(manual);
        parts.keychain = std::make_unique<platform::MemoryKeychain>();
        parts.paths = platform::Paths::underRoot(root.filePath(QStringLiteral("home")));
        parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
        parts.mainBundlePath = root.filePath(QStringLiteral("Vesk Redav.app"));
        // The browser is this program's child: only an entry of its own makes it an application apart.
        const QString applications = root.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications);
        QFile entry(applications + QStringLiteral("/firefox-esr.desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write("[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=" + QFile::encodeName(RealFirefox::program())
                    + " %u\nStartupWMClass=firefox-esr\n");
        entry.close();
        parts.desktop = [applications](platform::NotificationCenter& center, const platform::Clock& clock) {
            platform::X11Workspace::Options options;
            options.entries = [applications] { return platform::readDesktopEntries({applications}, {}); };
            options.applicationFolders = {applications};
            options.ownBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
            options.ownName = QStringLiteral("Vesk Redav");
            platform::Platform::Desktop desktop;
            auto workspace = std::make_unique<platform::X11Workspace>(platform::X11Connection::open(), center, clock,
                                                                      std::move(options));
            platform::Workspace* front = workspace.get();
            desktop.syntheticEvents = std::make_unique<platform::X11SyntheticEvents>(
                platform::X11Connection::open(), [front] {
                    const std::optional<platform::RunningApplication> app = front->frontmostApplication();
                    return app ? app->processIdentifier : qint64(0);
                });
            desktop.workspace = std::move(workspace);
            return desktop;
        };
        PrivateBus* bus = firefox.session.get();
        parts.accessibility = [bus](const platform::Clock& clock) -> std::unique_ptr<platform::Accessibility> {
            platform::AtSpiAccessibility::Options options;
            options.callTimeout = std::chrono::milliseconds(2000);
            return std::make_unique<platform::AtSpiAccessibility>(bus->connect(QStringLiteral("vesk-blocking")), clock,
                                                                  options);
        };
        platform = std::make_unique<platform::Platform>(std::move(parts));

        DeviceRoleStore(platform->keychain()).write(DeviceRole::personal);
        TokenStorage(platform->keychain()).storeAccessToken(QStringLiteral("token"));
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(platform->keychain()), platform->standardDefaults(),
                                                  platform->defaultCenter(), unlock);
        services = std::make_unique<BlockingServices>(*platform, *roles);
        relaunch = std::make_unique<MacRelaunchRuzav>(*platform);
        shield = std::make_unique<RecordingShield>(*clock);
        engine = std::make_unique<BlockerEngine>(*services, *relaunch, *shield);
        watcher = std::make_unique<BrowserWatcher>(*platform, *services, *engine, *shield);
        engine->setBrowserWatcher(watcher.get());
        pages = serveWatcherPages(*platform, *watcher);
    }
    ~BlockingApp()
    {
        if (engine)
            engine->setBrowserWatcher(nullptr);
    }

    // One session that blocks `host` at every moment.
    void blockAllTheTime(const QString& host)
    {
        PCSchedule session;
        session.id = QStringLiteral("browser");
        session.name = QStringLiteral("Browser");
        session.type = ScheduleType::alltime;
        session.startTime = clock->now().addDays(-1);
        session.endTime = clock->now().addDays(1);
        session.kind = BlockKind::websites;
        session.targets.sites = {WebsiteItem::create(host)};
        platform->standardDefaults().set(QStringLiteral("schedules"), PCSchedule::encodeList({session}));
    }

    // Lets the watcher scan, on the manual clock, until the address field of the front window satisfies
    // `done` (the field, not a document: earlier tests left tabs with the same title behind).
    bool scanUntil(RealFirefox& browser, AtSpiAccessibility& ax, const std::function<bool(const QUrl&)>& done)
    {
        return eventually(
            [&] {
                clock->advance(BrowserWatcher::scanInterval);
                QCoreApplication::processEvents();
                const std::optional<QString> shown = browser.readFrontPage(ax).addressText;
                return shown && done(QUrl(*shown));
            },
            std::chrono::seconds(30));
    }

    // Waits (serving the pages, the clock standing) until the front window carries `title`.
    static bool loads(RealFirefox& browser, AtSpiAccessibility& ax, const QString& title)
    {
        return eventually([&] { return browser.readFrontPage(ax).windowTitle == title; }, std::chrono::seconds(20));
    }

    // What the watcher sees, for a failure's message.
    std::string state()
    {
        const std::optional<platform::RunningApplication> front = platform->workspace().frontmostApplication();
        return "; in front: " + (front ? front->bundleIdentifier.value_or(QString()).toStdString() + " " + std::to_string(front->processIdentifier)
                                       : std::string("nothing"))
            + (watcher->isScanning() ? ", scanning" : ", not scanning") + (watcher->policy() ? ", a policy" : ", no policy")
            + (platform->accessibility().isProcessTrusted() ? ", trusted" : ", not trusted");
    }

    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Platform> platform;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<BlockingServices> services;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    std::unique_ptr<RecordingShield> shield;
    std::unique_ptr<BlockerEngine> engine;
    std::unique_ptr<BrowserWatcher> watcher;
    LocalPageServer* pages = nullptr;
};

// A site of its own under a name only this test uses: Firefox takes every name under "localhost" to
// loopback, and the application's own pages (127.0.0.1 itself) are never judged.
QUrl siteAddress(const LocalHttpServer& server, const char* name)
{
    return QUrl(QStringLiteral("http://%1.localhost:%2/").arg(QLatin1String(name)).arg(server.port()));
}

std::string describe(RealFirefox& browser, AtSpiAccessibility& ax)
{
    const RealFirefox::FrontPage front = browser.readFrontPage(ax);
    return "front window: " + front.windowTitle.toStdString() + ", field: "
        + front.addressText.value_or(QStringLiteral("(none)")).toStdString();
}

TEST_F(RealFirefoxDesktop, aBlockedSiteIsSteeredToTheShieldAndAGuardedSiteToThePause)
{
    LocalHttpServer site;
    site.routePrefix("GET", QStringLiteral("/"), [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<!DOCTYPE html><html><head><title>A site</title></head><body><p>A site.</p></body></html>\n";
        return response;
    });
    ASSERT_TRUE(site.start());

    BlockingApp app(desktop->firefox);
    ASSERT_NE(app.pages, nullptr) << "the application's pages are served";
    const QUrl shieldPage = app.pages->shieldPageAddress();
    ASSERT_EQ(app.watcher->pages().servedPausePage(), app.pages->pausePageAddress());
    app.blockAllTheTime(QStringLiteral("blocked.localhost"));
    app.platform->standardDefaults().set(QString::fromLatin1(GuardedItemsStore::guardedItemsKey),
                                         QStringList{QStringLiteral("web:paused.localhost")});
    app.engine->start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(app.watcher->isStarted());

    // The blocked site is read, and its tab is steered (Ctrl+L, the address typed, Return) to the shield page.
    const QUrl blocked = siteAddress(site, "blocked");
    ASSERT_TRUE(desktop->browser->openInNewTab(blocked));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, blocked)) << describe(*desktop->browser, *desktop->ax);
    ASSERT_TRUE(app.scanUntil(*desktop->browser, *desktop->ax, [&](const QUrl& shown) {
        return shown.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == shieldPage;
    })) << describe(*desktop->browser, *desktop->ax) << app.state();
    const QUrl shielded(*desktop->browser->readFrontPage(*desktop->ax).addressText);
    EXPECT_EQ(QUrlQuery(shielded).queryItemValue(QStringLiteral("reason")), QStringLiteral("site"));
    EXPECT_TRUE(shielded.toString().contains(QStringLiteral("blocked.localhost"))) << shielded.toString().toStdString();
    EXPECT_TRUE(app.loads(*desktop->browser, *desktop->ax, QStringLiteral("This site is blocked — Mozilla Firefox")))
        << describe(*desktop->browser, *desktop->ax);
    EXPECT_TRUE(app.shield->shown.isEmpty()) << "the tab is steered, not covered";

    // A guarded site is steered to the served pause page, and left alone while that shows.
    const QUrl guarded = siteAddress(site, "paused");
    ASSERT_TRUE(desktop->browser->openInNewTab(guarded));
    ASSERT_TRUE(app.scanUntil(*desktop->browser, *desktop->ax, [&](const QUrl& shown) {
        return app.watcher->pages().isPausePage(shown);
    })) << describe(*desktop->browser, *desktop->ax);
    EXPECT_EQ(app.watcher->pending(), std::optional<PausedApp>(PausedApp{QStringLiteral("web:paused.localhost")}))
        << "grace until " << MindfulPauseGrace::graceUntil(app.platform->standardDefaults(), QStringLiteral("web:paused.localhost"))
        << " now " << app.clock->now().toSecsSinceEpoch();
    EXPECT_TRUE(app.loads(*desktop->browser, *desktop->ax, QStringLiteral("Vesk Redav — Mozilla Firefox")))
        << describe(*desktop->browser, *desktop->ax);
}

} // namespace
