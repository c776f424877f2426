/*
 * Drives LoopbackHttpServer over real sockets and checks what it answers, refuses and closes. The
 * table-driven tests send each request through exchange(), a one-shot client, while the tests of
 * limits and descriptors hold sockets open themselves because they act between the stages of a
 * connection. Those two also call closeExpired(), which both sweeps and returns how many
 * connections are still held, so the place of each call among the sends and clock steps matters.
 * The clients block without running an event loop, which works only because the server answers
 * from another thread.
 */
#include "AccountService/LoopbackHttpServer.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <vector>

namespace {

// Sends `raw` (with the Host line of the server's own address after its first line, unless `ownHost` is
// false) and reads until the server closes the connection: the answer, or "" when it sent none.
QByteArray exchange(quint16 port, QByteArray raw, bool ownHost = true)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    // For "GET / HTTP/1.1\r\n" the break is at 14 and the Host line goes in at 16. Adding it to
    // malformed requests too keeps a missing Host from being the reason they are refused.
    const qsizetype firstLineEnd = raw.indexOf("\r\n");
    if (ownHost && firstLineEnd > 0)
        raw.insert(firstLineEnd + 2, "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n");
    socket.write(raw);
    QByteArray answer;
    // The wait fails when the server closes or after 5 s of silence, so a connection left open
    // ends the loop instead of hanging the test.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // Bytes that arrived together with the close are still buffered after the loop and are
    // collected here.
    return answer + socket.readAll();
}

} // namespace

TEST(LoopbackHttpServerTest, ItRoutesWhatBrowsersSendAndRefusesWhatItCannotTake)
{
    LoopbackHttpServer server;
    // Echoes the raw target, so the first case can show that %3D inside the query arrives
    // undecoded, and copies a request header whose name the client wrote in another case.
    server.route("GET", QStringLiteral("/"), [](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::Response{200, request.target, "text/plain", {{"X-Seen", request.header("X-Mark")}}};
    });
    server.route("POST", QStringLiteral("/echo"), [](const LoopbackHttpServer::Request& request) {
        // The value carries a line break on purpose. The check for "Injected" below fails if the
        // text after the break reaches the answer in any form.
        return LoopbackHttpServer::Response{200, request.body, "text/plain", {{"Location", "a\r\nInjected: yes"}}};
    });
    // This handler returns the decoded path, unlike the target above: /files/a%20b comes back as
    // "/files/a b".
    server.routePrefix("GET", QStringLiteral("/files/"), [](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::Response{200, request.path.toUtf8()};
    });
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.url(QStringLiteral("/x")), QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(server.port())));

    // The padding alone is maxHead bytes long, so the request line and the header name push the
    // head past the limit.
    const QByteArray bigHead = "GET / HTTP/1.1\r\nX-Pad: " + QByteArray(LoopbackHttpServer::maxHead, 'a') + "\r\n\r\n";
    // The case with 2000000 bytes sends no body at all: the refusal has to come from the stated
    // length, before anything is read.
    const struct {
        const char* name;
        QByteArray request;
        QByteArray answerStart; // "" when the connection ends without an answer
        // Left empty where only the start of the answer matters, since every answer contains the
        // empty string.
        QByteArray contains;
    } cases[] = {
        {"a query inside the query", "GET /?returnUrl=app://auth?state%3Dx HTTP/1.1\r\nX-Mark: m\r\n\r\n",
         "HTTP/1.1 200 OK", "\r\n\r\n/?returnUrl=app://auth?state%3Dx"},
        {"a header of the request", "GET / HTTP/1.1\r\nx-mark: seen\r\n\r\n", "HTTP/1.1 200 OK", "X-Seen: seen\r\n"},
        {"a body", "POST /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 200 OK", "\r\n\r\nhello"},
        {"a line break in a header it answers", "POST /echo HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 200 OK", ""},
        {"a path under a prefix", "GET /files/a%20b HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", "\r\n\r\n/files/a b"},
        {"no route", "GET /nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 404", ""},
        {"no route for the method", "DELETE / HTTP/1.1\r\n\r\n", "HTTP/1.1 404", ""},
        {"a body too large", "POST /echo HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", "HTTP/1.1 413", ""},
        {"a body of no stated length", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 400", ""},
        {"a malformed request line", "GET\r\n\r\n", "HTTP/1.1 400", ""},
        {"a target that is no path", "GET http://elsewhere/ HTTP/1.1\r\n\r\n", "HTTP/1.1 400", ""},
        {"a head too large", bigHead, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = exchange(server.port(), c.request);
        if (c.answerStart.isEmpty()) {
            EXPECT_TRUE(answer.isEmpty()) << answer.left(200).toStdString();
            continue;
        }
        EXPECT_TRUE(answer.startsWith(c.answerStart)) << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains(c.contains)) << answer.toStdString();
        EXPECT_FALSE(answer.contains("Injected")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("Connection: close\r\n"));
    }
    server.stop();
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, server.port());
    EXPECT_FALSE(late.waitForConnected(2000));
}

TEST(LoopbackHttpServerTest, ConnectionsAreBoundedAndIdleOrSlowOnesAreClosed)
{
    using namespace std::chrono_literals;
    // Atomic because the test advances it while the server's thread may be reading it through
    // limits.elapsed.
    std::atomic<qint64> elapsedMs{0};
    LoopbackHttpServer::Limits limits;
    limits.maxConnections = 3;
    limits.idleLimit = 10s;
    limits.connectionLimit = 30s;
    limits.elapsed = [&elapsedMs] { return std::chrono::milliseconds(elapsedMs.load()); };
    LoopbackHttpServer server(limits);
    server.route("GET", QStringLiteral("/"), [](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, "hello"};
    });
    ASSERT_TRUE(server.start());
    const auto connect = [&server](QTcpSocket& socket) {
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(socket.waitForConnected(5000));
    };
    const auto send = [](QTcpSocket& socket, const QByteArray& bytes) {
        socket.write(bytes);
        EXPECT_TRUE(socket.waitForBytesWritten(5000));
    };
    const auto closed = [](QTcpSocket& socket) {
        // The state is looked at first because waitForDisconnected() returns false for a socket
        // that is already unconnected.
        return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000);
    };

    // Three connections are taken; a fourth is closed at once, and the three keep their place.
    QTcpSocket idle, slow, quick, extra;
    connect(idle);
    connect(slow);
    connect(quick);
    // A client's connect succeeds once the kernel has queued the connection, perhaps before the
    // server has accepted it. The exact count relies on the sweep taking waiting connections
    // before it counts.
    EXPECT_EQ(server.closeExpired(), 3);
    connect(extra);
    EXPECT_EQ(server.closeExpired(), 3);
    EXPECT_TRUE(closed(extra));

    // One that sends its request in time is answered, and its place is free again.
    elapsedMs += 9000;
    // The clock stands at 9 s, one second inside the idle limit, so all three connections are
    // still held when this request goes out.
    send(quick, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n\r\n");
    ASSERT_TRUE(quick.waitForDisconnected(5000) || quick.state() == QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(quick.readAll().endsWith("hello"));

    // A request sent a byte now and then is never idle for long, yet ends with the connection's limit;
    // one that sends nothing ends after the idle limit.
    send(slow, "G");
    // `idle` and `slow` remain. `slow` sent its byte at 9 s, so at the next sweep, at 11 s, it has
    // been quiet for 2 s and `idle` for 11 s.
    EXPECT_EQ(server.closeExpired(), 2);
    elapsedMs += 2000; // 11 s: `idle` has sent nothing for longer than its limit
    EXPECT_EQ(server.closeExpired(), 1);
    EXPECT_TRUE(closed(idle));
    // The sweeps fall at 17, 23 and 29 s. Each gap of 6 s is below the idle limit of 10 s, so only
    // the age of the connection can end it.
    for (int step = 0; step < 3; ++step) {
        elapsedMs += 6000; // 29 s at the end
        send(slow, "E");
        EXPECT_EQ(server.closeExpired(), 1);
    }
    // Exactly 30 s after the connection was made. The last byte came 1 s ago, so this close is due
    // to connectionLimit, which already applies when the age equals it.
    elapsedMs += 1000;
    send(slow, "T");
    EXPECT_EQ(server.closeExpired(), 0);
    EXPECT_TRUE(closed(slow));
}

// A connection that cannot be accepted stays in the listening socket's queue and keeps it
// readable, so a server that simply retries would spin. The test checks that a sweep returns in
// that state and that the queued clients are served later.
TEST(LoopbackHttpServerTest, ConnectionsThatCannotBeTakenForWantOfDescriptorsAreTakenOnceSomeAreFree)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open files (the process's maps), which this test leaves none for.
    GTEST_SKIP() << "the sanitizers need the descriptors this test takes away";
#endif
    LoopbackHttpServer server;
    server.route("GET", QStringLiteral("/"), [](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, "hello"};
    });
    ASSERT_TRUE(server.start());

    // Two clients' sockets, made while descriptors are still free, then every descriptor of the process
    // taken (under a lowered limit) before they connect: the server cannot take their connections.
    std::vector<int> clients;
    for (int i = 0; i < 2; ++i) {
        // A raw socket gets its descriptor here, whereas a QTcpSocket would ask for one only on
        // connecting, when none is left.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // Bounds each read to 10 s, so an unanswered client ends the read loop with an error
        // instead of blocking.
        const timeval bound{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        clients.push_back(fd);
    }
    // Opened once as the source of the duplicates below, each of which uses up one descriptor
    // number.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(null, 0);
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    // Only the soft limit is lowered, so it can be raised again without privileges. A limit of
    // 1024 becomes 512, while one of 256 stays as it is.
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_cur, 512);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> taken;
    int fd = -1;
    // With at most 512 descriptors allowed, fcntl() fails long before the cap of 4096, which only
    // stops the loop if the limit does not take effect.
    while (taken.size() < 4096 && (fd = ::fcntl(null, F_DUPFD_CLOEXEC, 0)) >= 0)
        taken.push_back(fd);
    // Saved at once, because the close() calls in freeDescriptors may overwrite errno.
    const int why = errno;
    const auto freeDescriptors = [&] {
        for (int descriptor : taken)
            ::close(descriptor);
        // Emptying the list keeps a second call from closing numbers that have since been handed
        // to something else.
        taken.clear();
        ::setrlimit(RLIMIT_NOFILE, &original);
    };
    // FAIL() returns from the test, so the descriptors and the limit have to be restored before
    // it.
    if (fd >= 0 || why != EMFILE) {
        freeDescriptors();
        FAIL() << "the descriptors did not run out";
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // These succeed although the server can accept nothing: the kernel completes the handshake and
    // queues the connection.
    for (int client : clients)
        EXPECT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // The sweep ends while the connections cannot be taken (it waits on no more than a bound here: a
    // sweep that kept trying would end only once descriptors are free again).
    std::future<int> sweep = std::async(std::launch::async, [&server] { return server.closeExpired(); });
    // Stored and not yet asserted, because the descriptors come back first. A sweep that was still
    // retrying can then finish, and sweep.get() below does not block for good.
    const bool sweptWhileExhausted = sweep.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    freeDescriptors();
    EXPECT_TRUE(sweptWhileExhausted);
    // No connection was held when that sweep counted; the two clients were still in the queue.
    EXPECT_EQ(sweep.get(), 0);

    // With descriptors free again, the waiting connections are taken and answered, and so are new ones.
    EXPECT_EQ(server.closeExpired(), 2);
    const QByteArray request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n\r\n";
    for (int client : clients) {
        EXPECT_EQ(::write(client, request.constData(), size_t(request.size())), request.size());
        QByteArray answer;
        char buffer[4096];
        ssize_t got = 0;
        // read() gives 0 when the server closes after its answer, and -1 when the receive timeout
        // passes.
        while ((got = ::read(client, buffer, sizeof buffer)) > 0)
            answer.append(buffer, got);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.toStdString();
        EXPECT_TRUE(answer.endsWith("hello"));
        ::close(client);
    }
    ::close(null);
    EXPECT_TRUE(exchange(server.port(), "GET / HTTP/1.1\r\n\r\n").endsWith("hello"));
}

TEST(LoopbackHttpServerTest, OnlyRequestsAddressedToItAndNotFromOtherSitesPagesAreAnswered)
{
    LoopbackHttpServer server;
    const auto answer = [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, "done"}; };
    server.route("POST", QStringLiteral("/action"), answer);
    // The only route here that takes "Origin: null"; the same header sent to /action is refused
    // with 403.
    server.route("POST", QStringLiteral("/form"), answer, LoopbackHttpServer::Origins::ownOrOpaque);
    server.route("GET", QStringLiteral("/page"), answer);
    ASSERT_TRUE(server.start());
    const QByteArray port = QByteArray::number(server.port());
    // A neighbouring port that stays in range: 40000 gives 40001, and 65535 gives 1.
    const QByteArray otherPort = QByteArray::number(server.port() == 65535 ? 1 : server.port() + 1);
    // A wrong or absent Host gives 421 and a foreign Origin gives 403. A page whose name resolves
    // to this computer still sends that name as Host, which is why only the literal address with
    // the port is accepted. For GET, a cross-site request passes when it is a navigation and fails
    // when a page embeds the address, as an image does.
    const struct {
        const char* name;
        QByteArray path;
        QByteArray headers; // each ending in CRLF
        QByteArray answerStart;
    } cases[] = {
        {"its own address, no origin (a program)", "/action", "Host: 127.0.0.1:" + port + "\r\n", "HTTP/1.1 200"},
        {"its own page's origin", "/action", "Host: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + port + "\r\n",
         "HTTP/1.1 200"},
        {"no Host", "/action", "", "HTTP/1.1 421"},
        {"another name resolved to this computer", "/action", "Host: rebound.example:" + port + "\r\n", "HTTP/1.1 421"},
        {"the loopback name", "/action", "Host: localhost:" + port + "\r\n", "HTTP/1.1 421"},
        {"another port", "/action", "Host: 127.0.0.1:" + otherPort + "\r\n", "HTTP/1.1 421"},
        {"another site's page", "/action", "Host: 127.0.0.1:" + port + "\r\nOrigin: https://evil.example\r\n",
         "HTTP/1.1 403"},
        {"a page on another port", "/action", "Host: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + otherPort + "\r\n",
         "HTTP/1.1 403"},
        {"an opaque origin", "/action", "Host: 127.0.0.1:" + port + "\r\nOrigin: null\r\n", "HTTP/1.1 403"},
        {"an opaque origin where the route takes it", "/form", "Host: 127.0.0.1:" + port + "\r\nOrigin: null\r\n",
         "HTTP/1.1 200"},
        {"another site's page where the route takes opaque ones", "/form",
         "Host: 127.0.0.1:" + port + "\r\nOrigin: https://evil.example\r\n", "HTTP/1.1 403"},
        {"another site's image", "/page", "Host: 127.0.0.1:" + port + "\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: no-cors\r\n",
         "HTTP/1.1 403"},
        {"a link on another site's page", "/page",
         "Host: 127.0.0.1:" + port + "\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\n", "HTTP/1.1 200"},
        {"an address the browser was given", "/page", "Host: 127.0.0.1:" + port + "\r\nSec-Fetch-Site: none\r\n",
         "HTTP/1.1 200"},
        {"its own page's request", "/page", "Host: 127.0.0.1:" + port + "\r\nSec-Fetch-Site: same-origin\r\n",
         "HTTP/1.1 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray method = c.path == "/page" ? "GET " : "POST ";
        // The last argument keeps exchange() from adding a Host line; each case brings its own,
        // and "no Host" needs to go out without one.
        const QByteArray answer = exchange(server.port(), method + c.path + " HTTP/1.1\r\n" + c.headers
                                                              + "Content-Length: 0\r\n\r\n", false);
        EXPECT_TRUE(answer.startsWith(c.answerStart)) << answer.toStdString();
        // "done" comes from the handler, so this shows that the handler's answer goes out with a
        // 200 and never with a refusal.
        EXPECT_EQ(answer.endsWith("done"), c.answerStart == "HTTP/1.1 200");
    }
}
