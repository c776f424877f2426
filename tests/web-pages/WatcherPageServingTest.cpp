#include "web-pages/WatcherPageServing.h"

#include "web-pages/LocalPageServer.h"
#include "watchers/WebMindfulPause.h"

#include "support/Eventually.h"
#include "watchers/BrowserWorld.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

QByteArray fetchBody(const QUrl& address)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(address.host()), quint16(address.port()));
    if (!eventually([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write("GET " + address.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: "
                 + address.authority().toUtf8() + "\r\n\r\n");
    QByteArray all;
    eventually([&] {
        all += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    all += socket.readAll();
    return all.mid(all.indexOf("\r\n\r\n") + 4);
}

TEST(WatcherPageServing, TheLoopbackShieldIsTheWatchersDefault)
{
    browsertest::World w;
    LocalPageServer* server = serveWatcherPages(w.t.platform(), *w.watcher);
    ASSERT_NE(server, nullptr);
    const WatcherPages& pages = w.watcher->pages();
    EXPECT_EQ(pages.remoteShieldPageURL(), server->shieldPageAddress());
    EXPECT_EQ(pages.remoteShieldPageURL().host(), QStringLiteral("127.0.0.1"));

    // The watcher knows the page it steers to, and never judges its host.
    QUrl steered = server->shieldPageAddress();
    steered.setQuery(QStringLiteral("reason=site&subject=example.com"));
    EXPECT_TRUE(pages.isShieldPage(steered));
    EXPECT_TRUE(pages.isServedPage(steered));
    // Only the served origin is the watcher's own: another port of the same address (a forwarder to a
    // blocked site, say) is judged as any site is.
    QUrl elsewhere = steered;
    elsewhere.setPort(server->shieldPageAddress().port() == 1 ? 2 : 1);
    EXPECT_FALSE(pages.isShieldPage(elsewhere));
    EXPECT_FALSE(pages.isServedPage(elsewhere));
    EXPECT_FALSE(pages.isOwnServiceHost(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(pages.isOwnServiceHost(QString::fromLatin1(WatcherPages::defaultFleetStagingHost)));
    EXPECT_FALSE(pages.isOwnServiceHost(QUrl(QString::fromLatin1(WatcherPages::defaultBlockedPageAddress)).host()));
    // The bundle's pages are what it serves.
    EXPECT_EQ(fetchBody(server->shieldPageAddress()), QByteArray("<html></html>"));
    EXPECT_EQ(fetchBody(server->pausePageAddress()), QByteArray("<html></html>"));
}

TEST(WatcherPageServing, ABlockedPageAddressInTheDefaultsIsKept)
{
    struct Case {
        const char* stored;
        bool kept;
    };
    const Case cases[] = {
        {"https://pages.example.org/blocked/", true},
        {WatcherPages::defaultBlockedPageAddress, true},
        // What the watcher refuses stands for the default, which is now the loopback page.
        {"https://pages.example.org/elsewhere/", false},
        {"ftp://pages.example.org/blocked/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        browsertest::World w;
        w.defaults().set(QString::fromLatin1(WatcherPages::blockedPageAddressKey), QString::fromUtf8(c.stored));
        const WatcherPages configured = WatcherPages::fromDefaults(w.defaults(), w.t->mainBundlePath());
        const QUrl loopback(QStringLiteral("http://127.0.0.1:4711/blocked/"));
        const WatcherPages pages = withLoopbackShield(configured, w.defaults(), w.t->mainBundlePath(), loopback);
        EXPECT_EQ(pages.remoteShieldPageURL(), c.kept ? QUrl(QString::fromUtf8(c.stored)) : loopback);
        EXPECT_FALSE(pages.isOwnServiceHost(QStringLiteral("127.0.0.1")));
        EXPECT_EQ(pages.isServedPage(QUrl(QStringLiteral("http://127.0.0.1:4711/blocked/?reason=site"))), !c.kept);
    }
}

TEST(WatcherPageServing, AGuardedSiteIsSteeredToTheServedPausePage)
{
    for (const bool keptBlockedAddress : {false, true}) {
        SCOPED_TRACE(keptBlockedAddress ? "a blocked-page address in the defaults" : "the loopback shield");
        browsertest::World w;
        if (keptBlockedAddress)
            w.defaults().set(QString::fromLatin1(WatcherPages::blockedPageAddressKey),
                             QStringLiteral("https://pages.example.org/blocked/"));
        w.watcher->setPages(WatcherPages::fromDefaults(w.defaults(), w.t->mainBundlePath()));
        LocalPageServer* server = serveWatcherPages(w.t.platform(), *w.watcher);
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(w.watcher->pages().servedPausePage(), server->pausePageAddress());

        w.defaults().set(QString::fromLatin1(GuardedItemsStore::guardedItemsKey), QStringList{"web:example.com"});
        const browsertest::Browser b = w.launch();
        w.show(b, "https://other.example/");
        w.start(std::nullopt);
        w.show(b, "https://news.example.com/story");
        w.advance(BrowserWatcher::scanInterval);
        ASSERT_EQ(w.steers(b).size(), 1);
        const QUrl page(w.steers(b)[0]);
        EXPECT_EQ(page, server->pausePageAddress());
        EXPECT_TRUE(w.watcher->pages().isPausePage(page));
        EXPECT_EQ(fetchBody(page), QByteArray("<html></html>"));

        // The pause page showing is never judged, however long it shows.
        w.show(b, page);
        w.advance(BrowserWatcher::scanInterval * 6);
        EXPECT_EQ(w.steers(b).size(), 1);
        EXPECT_TRUE(w.watcher->pending());
    }
}

TEST(WatcherPageServing, OnlyTheServedPauseRouteIsThePausePage)
{
    browsertest::World w;
    WatcherPages pages = WatcherPages::fromDefaults(w.defaults(), w.t->mainBundlePath());
    const QUrl resource = *pages.resourcePage(QStringLiteral("pause"));
    EXPECT_EQ(pages.pausePage(), resource) << "the file copy until a page is served";
    EXPECT_FALSE(pages.isPausePage(QUrl(QStringLiteral("http://127.0.0.1:4711/pause/"))));

    pages.setServedPausePage(QUrl(QStringLiteral("http://127.0.0.1:4711/pause/")));
    EXPECT_EQ(pages.pausePage(), QUrl(QStringLiteral("http://127.0.0.1:4711/pause/")));
    const struct {
        const char* address;
        bool pause;
    } cases[] = {
        {"http://127.0.0.1:4711/pause/?in=x&url=https%3A%2F%2Fexample.com%2F", true},
        {"http://127.0.0.1:4711/pause", true},
        {"http://127.0.0.1:4712/pause/", false},
        {"http://127.0.0.2:4711/pause/", false},
        {"https://127.0.0.1:4711/pause/", false},
        {"http://127.0.0.1:4711/pause/more", false},
        {"http://127.0.0.1:4711/blocked/", false},
        {"http://example.com:4711/pause/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(pages.isPausePage(QUrl(QString::fromLatin1(c.address))), c.pause);
    }
    EXPECT_TRUE(pages.isPausePage(resource)) << "the file copy stays known";

    // Anything but a loopback-style http address leaves the file copy in place.
    for (const char* refused : {"", "ftp://127.0.0.1:4711/pause/", "http://127.0.0.1/pause/", "/pause/"}) {
        SCOPED_TRACE(refused);
        pages.setServedPausePage(QUrl(QString::fromLatin1(refused)));
        EXPECT_EQ(pages.pausePage(), resource);
    }
}

TEST(WatcherPageServing, WithoutPagesTheWatcherKeepsItsSettings)
{
    browsertest::World w(false);
    const QUrl before = w.watcher->pages().remoteShieldPageURL();
    EXPECT_EQ(serveWatcherPages(w.t.platform(), *w.watcher), nullptr);
    EXPECT_EQ(w.watcher->pages().remoteShieldPageURL(), before);
    EXPECT_TRUE(w.watcher->pages().servedPausePage().isEmpty());
}

} // namespace
