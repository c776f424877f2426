#include "web-pages/LocalPageServer.h"

#include "platform/Clock.h"
#include "support/Eventually.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray shieldBody = "<!DOCTYPE html><title>shield</title><p>shield page</p>\n";
const QByteArray pauseBody = "<!DOCTYPE html><title>pause</title><p>pause page</p>\n";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

class PageServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString resources = dir.filePath(QStringLiteral("App.app/Contents/Resources"));
        ASSERT_TRUE(QDir().mkpath(resources));
        ASSERT_TRUE(writeFile(resources + QStringLiteral("/shield.html"), shieldBody));
        ASSERT_TRUE(writeFile(resources + QStringLiteral("/pause.html"), pauseBody));
        // A file beside the pages that no request may reach.
        ASSERT_TRUE(writeFile(resources + QStringLiteral("/secret.txt"), "not for browsers"));
        ASSERT_TRUE(server.addBundlePages(dir.filePath(QStringLiteral("App.app"))));
        ASSERT_TRUE(server.listen());
    }

    // Sends `request` as written and reads until the server closes the connection.
    Reply send(const QByteArray& request)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(eventually([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        QByteArray all;
        EXPECT_TRUE(eventually([&] {
            all += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        all += socket.readAll();
        Reply reply;
        const qsizetype end = all.indexOf("\r\n\r\n");
        if (end < 0)
            return reply;
        reply.head = all.left(end);
        reply.body = all.mid(end + 4);
        const QList<QByteArray> status = reply.head.split('\n').first().split(' ');
        if (status.size() >= 2)
            reply.status = status[1].toInt();
        return reply;
    }

    QByteArray get(const QByteArray& target, const QByteArray& method = "GET")
    {
        return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port())
            + "\r\n\r\n";
    }

    QTemporaryDir dir;
    platform::ManualClock clock;
    LocalPageServer server{clock};
};

TEST_F(PageServerTest, ServesThePagesAtTheirLoopbackAddresses)
{
    EXPECT_EQ(server.shieldPageAddress(),
              QUrl(QStringLiteral("http://127.0.0.1:%1/blocked/").arg(server.port())));
    EXPECT_EQ(server.pausePageAddress(), QUrl(QStringLiteral("http://127.0.0.1:%1/pause/").arg(server.port())));

    struct Case {
        QByteArray target;
        QByteArray body;
    };
    const Case cases[] = {
        {"/blocked/", shieldBody},
        {"/blocked", shieldBody},
        {"/blocked/?reason=site&subject=example.com&lang=ar", shieldBody},
        {"/blocked/#rid=1", shieldBody},
        {"/pause/?in=Breathe%20in&url=https%3A%2F%2Fexample.com%2F", pauseBody},
        {"/pause", pauseBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const Reply reply = send(get(c.target));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_TRUE(reply.head.contains("Content-Type: text/html; charset=utf-8"));
        EXPECT_TRUE(reply.head.contains("X-Content-Type-Options: nosniff"));
        EXPECT_TRUE(reply.head.contains("Content-Length: " + QByteArray::number(c.body.size())));
    }

    const Reply head = send(get("/pause/", "HEAD"));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_TRUE(head.head.contains("Content-Length: " + QByteArray::number(pauseBody.size())));
}

TEST_F(PageServerTest, RefusesEverythingButItsOwnRoutes)
{
    const QByteArray port = QByteArray::number(server.port());
    struct Case {
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {get("/"), 404},
        {get("/shield.html"), 404},
        {get("/secret.txt"), 404},
        {get("/blocked/../secret.txt"), 404},
        {get("/blocked/..%2Fsecret.txt"), 404},
        {get("/%62locked/"), 404},
        {get("/blocked//"), 404},
        {get("//etc/passwd"), 404},
        {get("/blocked/shield.html"), 404},
        {get("/blocked/", "POST"), 405},
        {get("/blocked/", "OPTIONS"), 405},
        {"GET blocked HTTP/1.1\r\n\r\n", 400},
        {"GET /blocked/\r\n\r\n", 400},
        {"GET /blocked/ SPDY/3\r\n\r\n", 400},
        {"\r\n\r\n", 400},
        // A foreign name that resolves to 127.0.0.1 reads nothing.
        {"GET /blocked/ HTTP/1.1\r\nHost: attacker.example:" + port + "\r\n\r\n", 421},
        {"GET /blocked/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 421},
        {"GET /blocked/ HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", 200},
        {"GET /blocked/ HTTP/1.0\r\n\r\n", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        const Reply reply = send(c.request);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_FALSE(reply.body.contains("not for browsers"));
        if (c.status != 200) {
            EXPECT_FALSE(reply.body.contains("page</p>"));
        }
    }
}

TEST_F(PageServerTest, TextFromTheAddressIsEscapedInItsOwnPages)
{
    const Reply reply = send(get("/<script>alert(1)</script>&\"'"));
    EXPECT_EQ(reply.status, 404);
    EXPECT_FALSE(reply.body.contains("<script>"));
    EXPECT_TRUE(reply.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;"));
}

TEST_F(PageServerTest, ARequestIsBoundedInSizeAndTime)
{
    // Too long a head is answered and closed without waiting for its end.
    const QByteArray start = "GET /blocked/?";
    const Reply large = send(start + QByteArray(LocalPageServer::maxRequestBytes + 1 - start.size(), 'a'));
    EXPECT_EQ(large.status, 431);

    // A client that never finishes its request is closed once the time limit has passed.
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(eventually([&] { return server.openConnections() == 1; }));
    slow.write("GET /blocked/ HTTP/1.1\r\n");
    clock.advance(LocalPageServer::requestTimeLimit - std::chrono::seconds(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.openConnections(), 1);
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(eventually([&] { return slow.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.openConnections(), 0);
}

TEST_F(PageServerTest, ALateDeadlineClosesOnlyItsOwnConnection)
{
    // The deadline of a connection fires, and before its close is carried out that connection ends and
    // a new one is accepted, whose socket the system often puts at the address the old one had. The new
    // connection must outlive the old deadline. Tried a few times until a socket's address is reused.
    auto* listener = server.findChild<QTcpServer*>();
    ASSERT_NE(listener, nullptr);
    const auto serverSockets = [&] { return server.findChildren<QTcpSocket*>(); };
    bool reused = false;
    for (int attempt = 0; attempt < 16 && !reused; ++attempt) {
        SCOPED_TRACE(attempt);
        auto first = std::make_unique<QTcpSocket>();
        first->connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(eventually([&] { return server.openConnections() == 1; }));
        ASSERT_EQ(serverSockets().size(), 1);
        QTcpSocket* old = serverSockets().constFirst();
        const auto oldAddress = reinterpret_cast<quintptr>(old);

        clock.advance(LocalPageServer::requestTimeLimit); // the close is now queued
        old->abort(); // the connection ends first
        ASSERT_EQ(server.openConnections(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        first.reset();

        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(listener->waitForNewConnection(5000));
        ASSERT_EQ(server.openConnections(), 1);
        ASSERT_EQ(serverSockets().size(), 1);
        reused = reinterpret_cast<quintptr>(serverSockets().constFirst()) == oldAddress;

        // The old deadline's close runs now; the new connection is still answered.
        QCoreApplication::processEvents();
        ASSERT_TRUE(eventually([&] { return second.state() == QAbstractSocket::ConnectedState; }));
        EXPECT_EQ(server.openConnections(), 1);
        second.write(get("/blocked/"));
        QByteArray all;
        EXPECT_TRUE(eventually([&] {
            all += second.readAll();
            return second.state() == QAbstractSocket::UnconnectedState;
        }));
        all += second.readAll();
        EXPECT_TRUE(all.startsWith("HTTP/1.1 200 ")) << all.left(40).toStdString();
        EXPECT_TRUE(all.endsWith(shieldBody));
        ASSERT_TRUE(eventually([&] { return server.openConnections() == 0; }));
    }
}

TEST_F(PageServerTest, ListensOnLoopbackOnly)
{
    std::optional<QHostAddress> outside;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    }
    if (!outside)
        GTEST_SKIP() << "the machine has no IPv4 address besides loopback";
    QTcpSocket socket;
    socket.connectToHost(*outside, server.port());
    ASSERT_TRUE(eventually([&] {
        return socket.state() == QAbstractSocket::UnconnectedState || socket.state() == QAbstractSocket::ConnectedState;
    }));
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
}

TEST(PageServerPages, OnlyRegularFilesOfBoundedSizeAreServed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::ManualClock clock;
    LocalPageServer server(clock);
    const QString large = dir.filePath(QStringLiteral("large.html"));
    ASSERT_TRUE(writeFile(large, QByteArray(LocalPageServer::maxPageBytes + 1, 'x')));
    const QString good = dir.filePath(QStringLiteral("good.html"));
    ASSERT_TRUE(writeFile(good, "ok"));

    EXPECT_FALSE(server.addPage(QStringLiteral("/large/"), large));
    EXPECT_FALSE(server.addPage(QStringLiteral("/dir/"), dir.path()));
    EXPECT_FALSE(server.addPage(QStringLiteral("/missing/"), dir.filePath(QStringLiteral("missing.html"))));
    EXPECT_FALSE(server.addPage(QStringLiteral("relative"), good));
    EXPECT_TRUE(server.addPage(QStringLiteral("/good/"), good));
    // A bundle without its pages is reported.
    EXPECT_FALSE(server.addBundlePages(dir.path()));
    EXPECT_FALSE(server.addBundlePages(QString()));
    EXPECT_TRUE(server.address(QStringLiteral("/good/")).isEmpty());
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.address(QStringLiteral("/good/")).host(), QStringLiteral("127.0.0.1"));
}

} // namespace
