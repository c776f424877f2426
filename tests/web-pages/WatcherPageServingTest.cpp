#include "web-pages/WatcherPageServing.h"

#include "web-pages/LocalPageServer.h"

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
    EXPECT_TRUE(pages.isOwnServiceHost(QStringLiteral("127.0.0.1")));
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
        EXPECT_EQ(pages.isOwnServiceHost(QStringLiteral("127.0.0.1")), !c.kept);
    }
}

TEST(WatcherPageServing, WithoutPagesTheWatcherKeepsItsSettings)
{
    browsertest::World w(false);
    const QUrl before = w.watcher->pages().remoteShieldPageURL();
    EXPECT_EQ(serveWatcherPages(w.t.platform(), *w.watcher), nullptr);
    EXPECT_EQ(w.watcher->pages().remoteShieldPageURL(), before);
}

} // namespace
