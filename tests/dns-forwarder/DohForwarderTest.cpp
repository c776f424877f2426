// The forwarder between real UDP and TCP clients and the fake DNS-over-HTTPS resolver, both on
// 127.0.0.1; its time (query deadlines, TTLs, idle connections) on the manual clock.
#include "DohForwarder.h"

#include "platform/Clock.h"
#include "support/Eventually.h"
#include "support/FakeDohServer.h"

#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Mode = FakeDohServer::Mode;
using Parsed = FakeDohServer::Parsed;

// Runs a DohForwarder between real loopback sockets and a fake resolver, and checks the replies,
// the cache, the limits and the failures. A test adjusts options(), calls startForwarder(), then
// asks through the UDP or TCP helpers, which need the forwarder's port and so a started forwarder.
// What reached the resolver is read from the fake, what the forwarder counted from its stats.
// Deadlines and lifetimes move when a test advances the manual clock, while network events are
// waited for with eventually().
constexpr auto testQueryTimeout = 2s;
// Longer than the query deadline, so advancing the clock far enough to fail a query leaves an idle
// connection open.
constexpr auto testIdleTimeout = 10s;

// Works on its own copy, so the caller's message keeps its id. The message must have at least two
// bytes.
QByteArray withId(QByteArray message, quint16 id)
{
    message[0] = char(id >> 8);
    message[1] = char(id & 0xFF);
    return message;
}

// Each test gets a fresh fake, clock and forwarder, so counters start from zero and can be
// compared with exact numbers.
class DohForwarderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(fake.start(&error)) << error.toStdString();
        fake.addAddress("example.test", "192.0.2.1", 300);
        fake.addAddress("zero.test", "192.0.2.2", 0);
        // 40 address records take at least 16 bytes each, 640 together: too much for the limits of
        // 512 and 600 bytes, but well within 4096.
        for (int i = 0; i < 40; ++i)
            fake.addAddress("big.test", QStringLiteral("198.51.100.%1").arg(i + 1), 600);
        // The second number is the SOA's minimum; being the smaller, it limits negative answers to
        // 60 seconds.
        fake.setSoaTtls(300, 60);
    }

    DohForwarder::Options options()
    {
        DohForwarder::Options o;
        o.listenAddress = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free one; the helpers ask the forwarder for the real
        // number.
        o.port = 0;
        o.upstreams = {DohUpstream{fake.url(), {}}};
        o.queryTimeout = testQueryTimeout;
        o.tcpIdleTimeout = testIdleTimeout;
        // A pointer to the fixture's clock, which therefore has to outlive the forwarder.
        o.clock = &clock;
        // Without these the fake's certificate is not accepted and queries end in SERVFAIL, as the
        // untrusted case further down shows.
        o.extraCaCertificates = FakeDohServer::caCertificates();
        return o;
    }

    // A failed assertion here leaves this helper but not the calling test. Assigning over a
    // running forwarder destroys the old one after the new one is constructed.
    void startForwarder(DohForwarder::Options o)
    {
        forwarder = std::make_unique<DohForwarder>(std::move(o));
        QString error;
        ASSERT_TRUE(forwarder->start(&error)) << error.toStdString();
    }
    void startForwarder() { startForwarder(options()); }

    // The fixture owns the socket until the test ends. The returned pointer stays good when the
    // vector grows, since the vector moves its unique_ptrs and not the sockets. Every client has
    // its own port, so replies to different clients do not mix.
    QUdpSocket* udpClient()
    {
        auto socket = std::make_unique<QUdpSocket>();
        EXPECT_TRUE(socket->bind(QHostAddress::LocalHost, 0));
        clients.push_back(std::move(socket));
        return clients.back().get();
    }

    void sendUdp(QUdpSocket* socket, const QByteArray& message)
    {
        socket->writeDatagram(message, QHostAddress::LocalHost, forwarder->port());
    }

    // Gives back an empty array when nothing arrives in time, so the caller's checks on the parsed
    // reply fail instead of the test hanging.
    QByteArray receiveUdp(QUdpSocket* socket)
    {
        if (!eventually([&] { return socket->hasPendingDatagrams(); }))
            return {};
        QByteArray buffer(int(socket->pendingDatagramSize()), Qt::Uninitialized);
        socket->readDatagram(buffer.data(), buffer.size());
        return buffer;
    }

    // Opens a new socket for each question, so a late reply to an earlier one cannot be taken for
    // this one's.
    QByteArray askUdp(const QByteArray& message)
    {
        QUdpSocket* socket = udpClient();
        sendUdp(socket, message);
        return receiveUdp(socket);
    }

    std::unique_ptr<QTcpSocket> tcpClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, forwarder->port());
        EXPECT_TRUE(eventually([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }

    // DNS over TCP puts the message length before the message in two big-endian bytes: 300 bytes
    // are announced as 01 2c.
    static void sendTcp(QTcpSocket& socket, const QByteArray& message)
    {
        QByteArray frame(2, '\0');
        frame[0] = char(message.size() >> 8);
        frame[1] = char(message.size() & 0xFF);
        socket.write(frame + message);
    }

    // Takes exactly one message off the stream; a second one that has already arrived stays for
    // the next call.
    static QByteArray receiveTcp(QTcpSocket& socket)
    {
        const auto framed = [&] {
            if (socket.bytesAvailable() < 2)
                return false;
            // Peeks, so that the length is still in the stream if the rest of the message has yet
            // to come.
            const QByteArray head = socket.peek(2);
            // The casts matter where char is signed: a length byte of 0x80 or more would otherwise
            // turn negative and spoil the sum.
            return socket.bytesAvailable() >= 2 + ((quint8(head[0]) << 8) | quint8(head[1]));
        };
        if (!eventually(framed))
            return {};
        const QByteArray head = socket.read(2);
        return socket.read((quint8(head[0]) << 8) | quint8(head[1]));
    }

    // The connection lasts for one question; it closes when the socket goes out of scope, after
    // the reply has been read.
    QByteArray askTcp(const QByteArray& message)
    {
        auto socket = tcpClient();
        sendTcp(*socket, message);
        return receiveTcp(*socket);
    }

    // Declared first, destroyed last: the forwarder closes its connections to the fake before the
    // fake stops.
    FakeDohServer fake;
    // Members are destroyed in reverse order, so the forwarder goes before the clock it points to
    // and before the client sockets.
    platform::ManualClock clock;
    std::vector<std::unique_ptr<QUdpSocket>> clients;
    std::unique_ptr<DohForwarder> forwarder;
};

TEST_F(DohForwarderTest, AnswersOverUdpAndTcpWithTheClientsIdAndSendsIdZeroUpstream)
{
    struct Case {
        bool tcp;
        const char* name;
        quint16 id;
    };
    // The second question differs from the first in letter case only: the cache answers it, in its
    // own spelling.
    const Case cases[] = {{false, "EXAMPLE.test", 0xBEEF}, {true, "example.TEST", 0x0001}};
    startForwarder();
    // The order of the cases counts: the UDP query fills the cache and the TCP one is served from
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tcp ? "tcp" : "udp");
        const QByteArray query = FakeDohServer::query(c.name, FakeDohServer::typeA, c.id);
        const Parsed answer = FakeDohServer::parse(c.tcp ? askTcp(query) : askUdp(query));
        ASSERT_TRUE(answer.valid);
        EXPECT_EQ(answer.id, c.id);
        EXPECT_EQ(answer.rcode, 0);
        // Compared with letter case, so a cached reply still carrying the first client's spelling
        // would fail.
        EXPECT_EQ(answer.name, c.name);
        ASSERT_EQ(answer.rdata.size(), 1);
        EXPECT_EQ(answer.rdata.first(), QByteArray::fromHex("c0000201"));
    }
    // The query went upstream as it came, but for its id.
    ASSERT_EQ(fake.requestCount(), 1);
    // The first case was sent with id 0xBEEF; apart from the id, its bytes and spelling must
    // arrive unchanged.
    EXPECT_EQ(fake.requests().first(), withId(FakeDohServer::query(cases[0].name, FakeDohServer::typeA, 0), 0));
    EXPECT_EQ(forwarder->stats().cacheHits, 1u);
}

TEST_F(DohForwarderTest, ReachesTheResolverAtItsAddressesCheckingTheCertificateAgainstItsName)
{
    auto o = options();
    // Names under .test do not exist in public DNS, so an answer shows that the given address was
    // used for the connection.
    o.upstreams = {DohUpstream{fake.url("doh.test"), {QHostAddress::LocalHost}}};
    startForwarder(o);
    const Parsed answer = FakeDohServer::parse(askUdp(FakeDohServer::query("example.test", FakeDohServer::typeA, 7)));
    EXPECT_EQ(answer.rcode, 0);
    EXPECT_EQ(answer.answerCount, 1);
    EXPECT_EQ(fake.requestCount(), 1);
}

TEST_F(DohForwarderTest, CachesPositiveAndNegativeAnswersForTheirTtlAndAgesThem)
{
    struct Case {
        const char* name;
        quint16 type;
        int rcode;
        int keepSeconds; // 0: not kept
    };
    const Case cases[] = {
        {"example.test", FakeDohServer::typeA, 0, 300},     // the record's TTL
        {"missing.test", FakeDohServer::typeA, 3, 60},      // NXDOMAIN: the SOA's minimum
        {"example.test", FakeDohServer::typeAaaa, 0, 60},   // no data: the SOA's minimum
        {"zero.test", FakeDohServer::typeA, 0, 0},          // TTL 0
    };
    startForwarder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are taken relative to this, since the fake keeps counting across the cases.
        const int before = fake.requestCount();
        const QByteArray query = FakeDohServer::query(c.name, c.type, 1);
        EXPECT_EQ(FakeDohServer::parse(askUdp(query)).rcode, c.rcode);
        EXPECT_EQ(fake.requestCount(), before + 1);
        if (c.keepSeconds > 0) {
            // Stops 10 seconds before the end: a 300-second answer is asked again after 290, and
            // its TTL must have come down to 10.
            clock.advance(std::chrono::seconds(c.keepSeconds - 10));
            const Parsed cached = FakeDohServer::parse(askUdp(withId(query, 2)));
            EXPECT_EQ(cached.id, 2);
            EXPECT_EQ(cached.rcode, c.rcode);
            for (quint32 ttl : cached.ttls)
                EXPECT_EQ(ttl, 10u);
            EXPECT_EQ(fake.requestCount(), before + 1);
            // Reaches the lifetime exactly, where the entry must already count as expired, so the
            // next query goes upstream.
            clock.advance(10s);
        }
        EXPECT_EQ(FakeDohServer::parse(askUdp(withId(query, 3))).rcode, c.rcode);
        // For an answer not kept, no time has passed at this point: the repeat goes upstream at
        // once.
        EXPECT_EQ(fake.requestCount(), before + 2);
    }
    // One hit for each of the three cases that are kept.
    EXPECT_EQ(forwarder->stats().cacheHits, 3u);
}

TEST_F(DohForwarderTest, TruncatesUdpAnswersBeyondTheClientsLimitAndTcpCarriesThemWhole)
{
    struct Case {
        int ednsSize; // 0: none, 512 bytes
        bool truncated;
    };
    const Case cases[] = {{0, true}, {600, true}, {4096, false}};
    startForwarder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ednsSize);
        // The offered EDNS size is the client's limit for UDP replies; 0 sends no OPT record and
        // means 512 bytes.
        const QByteArray query = FakeDohServer::query("big.test", FakeDohServer::typeA, 9, c.ednsSize);
        const QByteArray bytes = askUdp(query);
        const Parsed answer = FakeDohServer::parse(bytes);
        ASSERT_TRUE(answer.valid);
        EXPECT_EQ(answer.id, 9);
        EXPECT_EQ(answer.truncated, c.truncated);
        // A truncated reply drops the whole answer section instead of sending part of it.
        EXPECT_EQ(answer.answerCount, c.truncated ? 0 : 40);
        EXPECT_EQ(answer.additionalCount, c.ednsSize > 0 ? 1 : 0); // the OPT record stays
        // A client without EDNS is held to 512 bytes, one offering 600 to 600.
        EXPECT_LE(bytes.size(), std::max(512, c.ednsSize));
        if (c.truncated) {
            // The same query over TCP, where the UDP limit does not apply. It is answered from the
            // cache, so the truncated copy is not what was stored.
            const Parsed whole = FakeDohServer::parse(askTcp(query));
            EXPECT_FALSE(whole.truncated);
            EXPECT_EQ(whole.answerCount, 40);
        }
    }
    // Three UDP and two TCP queries need two requests: the one without EDNS and the first with it.
    // The 4096-byte query reuses the answer fetched for 600.
    EXPECT_EQ(fake.requestCount(), 2); // with and without EDNS
    EXPECT_EQ(forwarder->stats().truncated, 2u);
}

TEST_F(DohForwarderTest, AnswersServfailWhenTheResolverIsSlowerThanTheDeadline)
{
    fake.setMode(Mode::Slow);
    startForwarder();
    QUdpSocket* client = udpClient();
    const QByteArray query = FakeDohServer::query("example.test", FakeDohServer::typeA, 0x4242);
    sendUdp(client, query);
    // The query must have got this far before the clock moves; otherwise its deadline could start
    // after the advance and not be reached.
    ASSERT_TRUE(eventually([&] { return fake.heldCount() == 1; }));
    // At 1999 ms nothing may have failed yet; the single millisecond below brings it to 2000 and
    // the deadline fires.
    clock.advance(testQueryTimeout - 1ms);
    EXPECT_EQ(forwarder->stats().failures, 0u);
    clock.advance(1ms);
    const Parsed answer = FakeDohServer::parse(receiveUdp(client));
    EXPECT_EQ(answer.id, 0x4242);
    EXPECT_EQ(answer.rcode, 2);
    // The failure reply repeats the question, so the client can match it by more than the id.
    EXPECT_EQ(answer.name, "example.test");
    EXPECT_EQ(forwarder->stats().failures, 1u);
    fake.release();
}

TEST_F(DohForwarderTest, AnswersServfailForBrokenResolversAndKeepsNothing)
{
    struct Case {
        const char* what;
        Mode mode;
        // The defaults describe a running resolver with an accepted certificate, so a case names
        // just what differs.
        bool trusted = true;
        bool down = false;
    };
    const Case cases[] = {
        {"malformed answer", Mode::Malformed},
        {"oversized answer", Mode::Oversized},
        {"answer to another question", Mode::WrongQuestion},
        {"HTTP error", Mode::HttpError},
        {"not a DNS message", Mode::WrongType},
        {"untrusted certificate", Mode::Normal, false},
        {"resolver down", Mode::Normal, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDohServer gone;
        QUrl goneUrl;
        if (c.down) {
            // Starting and stopping a server gives a well-formed URL on a port where nothing
            // listens any more.
            ASSERT_TRUE(gone.start());
            goneUrl = gone.url();
            gone.stop();
        }
        fake.setMode(c.mode);
        auto o = options();
        if (!c.trusted)
            o.extraCaCertificates.clear();
        if (c.down)
            o.upstreams = {DohUpstream{goneUrl, {}}};
        startForwarder(o);
        const QByteArray query = FakeDohServer::query("example.test", FakeDohServer::typeA, 77);
        // Asked twice to see that a failure is not remembered: the second attempt must go upstream
        // again, which makes two requests per case.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Parsed answer = FakeDohServer::parse(askUdp(query));
            EXPECT_EQ(answer.id, 77);
            EXPECT_EQ(answer.rcode, 2);
        }
        // Attempts that never get as far as an HTTP reply count as well, such as those to a
        // stopped resolver.
        EXPECT_EQ(forwarder->stats().upstreamRequests, 2u);
        EXPECT_EQ(forwarder->cacheSize(), 0);
        // Ends this case's forwarder while its servers still exist; the next case starts with
        // empty stats and cache.
        forwarder.reset();
    }
}

TEST_F(DohForwarderTest, MovesToTheNextResolverAfterAFailure)
{
    FakeDohServer gone;
    ASSERT_TRUE(gone.start());
    const QUrl goneUrl = gone.url();
    gone.stop();
    auto o = options();
    o.upstreams = {DohUpstream{goneUrl, {}}, DohUpstream{fake.url(), {}}};
    startForwarder(o);
    const QByteArray query = FakeDohServer::query("example.test", FakeDohServer::typeA, 3);
    // The query that meets the dead resolver is itself answered with SERVFAIL; the move takes
    // effect for the one after it.
    EXPECT_EQ(FakeDohServer::parse(askUdp(query)).rcode, 2);
    EXPECT_EQ(FakeDohServer::parse(askUdp(query)).answerCount, 1);
    EXPECT_EQ(fake.requestCount(), 1);
}

TEST_F(DohForwarderTest, NeverForwardsMalformedQueries)
{
    const QByteArray good = FakeDohServer::query("example.test", FakeDohServer::typeA, 0x0101);
    QByteArray answerBit = good;
    // The top bit of the third byte marks a message as an answer.
    answerBit[2] = char(quint8(answerBit[2]) | 0x80);
    QByteArray noQuestion = good.left(12);
    noQuestion[5] = 0;
    // Everything after the 12-byte header is the question, so it is added a second time and the
    // count set to match.
    QByteArray twoQuestions = good + good.mid(12);
    twoQuestions[5] = 2;
    // Announces a label of 63 bytes with three following. The literal is split because "a" would
    // extend the hex escape.
    QByteArray badLabel = good.left(12) + QByteArray("\x3f" "abc", 4);
    QByteArray status = good;
    // The opcode sits in bits 3 to 6 of this byte, hence the shift.
    status[2] = char(2 << 3); // opcode STATUS
    const QByteArray oversized = good + QByteArray(600, '\0');

    struct Case {
        const char* what;
        QByteArray message;
        int rcode; // -1: no answer at all
    };
    const Case cases[] = {
        {"shorter than a header", good.left(7), -1},
        {"an answer", answerBit, -1},
        {"no question", noQuestion, 1},
        {"two questions", twoQuestions, 1},
        {"a label past the end", badLabel, 1},
        {"larger than allowed", oversized, 1},
        {"another opcode", status, 4},
    };
    startForwarder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QUdpSocket* client = udpClient();
        sendUdp(client, c.message);
        // A valid query follows from the same socket. If the message before it gets no answer,
        // this reply comes first, which shows the silence without waiting for a timeout. Its name
        // has TTL 0, so it is not served from the cache.
        sendUdp(client, withId(FakeDohServer::query("zero.test", FakeDohServer::typeA, 0), 0x0202));
        const QByteArray first = receiveUdp(client);
        if (c.rcode < 0) {
            EXPECT_EQ(FakeDohServer::parse(first).id, 0x0202);
            continue;
        }
        // An error to a malformed query is the bare header, with no question repeated.
        EXPECT_EQ(first.size(), 12);
        const Parsed error = FakeDohServer::parse(first);
        EXPECT_EQ(error.id, 0x0101);
        EXPECT_EQ(error.rcode, c.rcode);
        EXPECT_EQ(FakeDohServer::parse(receiveUdp(client)).id, 0x0202);
    }
    for (const QByteArray& forwarded : fake.requests())
        EXPECT_EQ(FakeDohServer::parse(forwarded).name, "zero.test");
    // One per case, including the two that get no reply and the one with another opcode.
    EXPECT_EQ(forwarder->stats().malformed, 7u);

    // Over TCP, a frame longer than a query may be closes the connection.
    auto socket = tcpClient();
    // Announces 65535 bytes and sends 100: the connection must close on the length alone, without
    // waiting for the rest.
    socket->write(QByteArray::fromHex("ffff") + QByteArray(100, 'x'));
    EXPECT_TRUE(eventually([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(DohForwarderTest, AsksOnceForAQuestionAlreadyInFlight)
{
    fake.setMode(Mode::Slow);
    startForwarder();
    QUdpSocket* first = udpClient();
    QUdpSocket* second = udpClient();
    sendUdp(first, FakeDohServer::query("example.test", FakeDohServer::typeA, 1));
    // Differs in letter case, which must not make it another question.
    sendUdp(second, FakeDohServer::query("Example.Test", FakeDohServer::typeA, 2));
    // Waits for both queries to be counted before the release. If the second came later, the cache
    // could answer it and joining a request in flight would go untested.
    ASSERT_TRUE(eventually([&] { return forwarder->stats().queries == 2 && fake.heldCount() == 1; }));
    fake.release();
    const Parsed a = FakeDohServer::parse(receiveUdp(first));
    const Parsed b = FakeDohServer::parse(receiveUdp(second));
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.name, "Example.Test");
    EXPECT_EQ(a.answerCount, 1);
    EXPECT_EQ(b.answerCount, 1);
    EXPECT_EQ(fake.requestCount(), 1);
}

TEST_F(DohForwarderTest, AnswersServfailBeyondTheConcurrentQueryBound)
{
    fake.setMode(Mode::Slow);
    auto o = options();
    o.maxConcurrentQueries = 2;
    startForwarder(o);
    QUdpSocket* client = udpClient();
    // Different names, since equal questions would share one request and leave a place free.
    sendUdp(client, FakeDohServer::query("a.example.test", FakeDohServer::typeA, 1));
    sendUdp(client, FakeDohServer::query("b.example.test", FakeDohServer::typeA, 2));
    // Both places are taken for certain once the fake holds both requests; the third query must
    // come after that.
    ASSERT_TRUE(eventually([&] { return fake.heldCount() == 2; }));
    sendUdp(client, FakeDohServer::query("c.example.test", FakeDohServer::typeA, 3));
    const Parsed refused = FakeDohServer::parse(receiveUdp(client));
    EXPECT_EQ(refused.id, 3);
    EXPECT_EQ(refused.rcode, 2);
    EXPECT_EQ(forwarder->stats().upstreamRequests, 2u);
    fake.release();
    // The fake has no such names and answers rcode 3, which tells the two late answers from the
    // refusal's rcode 2. They may come in either order, so the ids are not compared.
    EXPECT_EQ(FakeDohServer::parse(receiveUdp(client)).rcode, 3);
    EXPECT_EQ(FakeDohServer::parse(receiveUdp(client)).rcode, 3);
    EXPECT_EQ(fake.requestCount(), 2);
}

TEST_F(DohForwarderTest, TcpTakesSeveralQueriesPerConnectionBoundsConnectionsAndClosesIdleOnes)
{
    auto o = options();
    o.maxTcpConnections = 2;
    startForwarder(o);
    auto first = tcpClient();
    auto second = tcpClient();
    // A client can see itself connected before the forwarder has accepted it, so the forwarder's
    // own count is awaited before the third connects.
    ASSERT_TRUE(eventually([&] { return forwarder->tcpConnectionCount() == 2; }));
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, forwarder->port());
    EXPECT_TRUE(eventually([&] { return third.state() == QAbstractSocket::UnconnectedState; }));

    sendTcp(*first, FakeDohServer::query("example.test", FakeDohServer::typeA, 11));
    // Sent without waiting for the first reply; both queries share the connection.
    sendTcp(*first, FakeDohServer::query("missing.test", FakeDohServer::typeA, 12));
    const Parsed a = FakeDohServer::parse(receiveTcp(*first));
    const Parsed b = FakeDohServer::parse(receiveTcp(*first));
    // Compared as a set, because replies on one connection may come in either order.
    EXPECT_EQ(QSet<int>({a.id, b.id}), QSet<int>({11, 12}));

    // The full idle time passes at once for both connections, the one that was used and the one
    // that never sent anything.
    clock.advance(testIdleTimeout);
    EXPECT_TRUE(eventually([&] {
        return first->state() == QAbstractSocket::UnconnectedState
            && second->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(forwarder->tcpConnectionCount(), 0);
}

TEST_F(DohForwarderTest, SwitchingTheResolverDropsTheCache)
{
    FakeDohServer other;
    ASSERT_TRUE(other.start());
    other.addAddress("example.test", "203.0.113.9", 300);
    startForwarder();
    const QByteArray query = FakeDohServer::query("example.test", FakeDohServer::typeA, 5);
    EXPECT_EQ(FakeDohServer::parse(askUdp(query)).rdata.value(0), QByteArray::fromHex("c0000201"));

    QString error;
    // A refused resolver must change nothing: an error is given and the cached answer stays.
    EXPECT_FALSE(forwarder->setUpstream({DohUpstream{QUrl("http://127.0.0.1/dns-query"), {}}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(forwarder->cacheSize(), 1);

    ASSERT_TRUE(forwarder->setUpstream({DohUpstream{other.url(), {}}}));
    EXPECT_EQ(forwarder->cacheSize(), 0);
    EXPECT_EQ(FakeDohServer::parse(askUdp(query)).rdata.value(0), QByteArray::fromHex("cb007109"));
    EXPECT_EQ(other.requestCount(), 1);
    // The other server is local to this test and would be gone before the fixture's forwarder, so
    // the forwarder is ended first.
    forwarder.reset();
}

TEST_F(DohForwarderTest, StartFailsOnATakenPortAnOutsideAddressOrWithoutAnHttpsResolver)
{
    startForwarder();
    auto o = options();
    // The port the first forwarder holds; it keeps running, so binding there a second time has to
    // fail.
    o.port = forwarder->port();
    DohForwarder second(o);
    QString error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_FALSE(error.isEmpty());

    o = options();
    // Plain http is refused even for a loopback address.
    o.upstreams = {DohUpstream{QUrl("http://127.0.0.1/dns-query"), {}}};
    DohForwarder plain(o);
    EXPECT_FALSE(plain.start(&error));
    EXPECT_FALSE(plain.isRunning());

    o = options();
    // Any would listen on every interface; the forwarder refuses to start rather than serve beyond
    // this machine.
    o.listenAddress = QHostAddress::Any;
    DohForwarder open(o);
    EXPECT_FALSE(open.start(&error));
    EXPECT_FALSE(open.isRunning());
}

} // namespace
