/*
 * Runs the resolver probe and the captive-portal check against a local HTTP server, and the filter
 * check against a table of addresses. The network tests register routes, start the server, block
 * on each check with QCoro::waitFor and then count what the server recorded, which shows effects
 * the result alone hides, such as a followed redirect. The filter tests share a lookup object with
 * the probes, so they can hold a lookup back and read which names were asked. The time limits are
 * passed in per test: tight where a check must give up, loose where it must finish.
 */
#include "safe-internet/SafeInternetHealthProbes.h"

#include "support/LocalHttpServer.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Response = SafeInternetHealthProbes::Response;

namespace {

// Short network timeouts, so that the slow cases take a fraction of a second.
const SafeInternetProbeTimeouts testTimeouts{300ms, 1000ms, 100ms};

// A DNS answer header: the given id, QR set, RD and RA set, the response code, one question echoed.
QByteArray answer(quint8 id0, quint8 id1, quint8 rcode, int size = 12)
{
    QByteArray bytes(size, '\0');
    // 0x81 is the response bit plus recursion desired; the next byte joins recursion available to
    // the response code, so code 3 gives 0x83.
    const quint8 header[] = {id0, id1, 0x81, quint8(0x80 | rcode), 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Both bounds matter: size 11 cuts the header one byte short, while size 60 leaves bytes 12 to
    // 59 zero.
    for (int i = 0; i < size && i < 12; ++i)
        bytes[i] = char(header[i]);
    return bytes;
}

// A name lookup answering from a table; lookups of `blockedHost` wait until released.
class TableLookup : public platform::NameLookup {
public:
    QSet<QString> resolveAddresses(const QString& host) override
    {
        // Waits before taking the mutex, so a held lookup does not stop lookups of other hosts.
        if (host == blockedHost)
            gate.acquire();
        QMutexLocker lock(&mutex);
        asked << host;
        // A host missing from the table gives an empty set, which is how a name that does not
        // resolve is expressed.
        return table.value(host);
    }

    // Guards `table` and `asked` inside a lookup. Tests fill the fields before starting a check
    // and read `asked` once the lookups are done, without locking.
    QMutex mutex;
    QHash<QString, QSet<QString>> table;
    // Hosts in the order their lookups got past the gate; a lookup still waiting is not listed.
    QStringList asked;
    QString blockedHost;
    // Starts with no permits, so each lookup of the blocked host needs one release() to go on.
    QSemaphore gate;
};

SafeInternetEndpoints endpointsWith(const QUrl& captiveCheckURL)
{
    SafeInternetEndpoints endpoints = SafeInternetEndpoints::standard();
    endpoints.captiveCheckURL = captiveCheckURL;
    endpoints.canaryHost = "canary.test";
    endpoints.blockAnswerHost = "block.test";
    return endpoints;
}

} // namespace

TEST(SafeInternetHealthProbes, ProbeQueryBytes)
{
    const QByteArray message = SafeInternetHealthProbes::dnsQueryMessage("ab.cde.");
    // The literals are split after \x02 and \x03 because a, b, c, d and e are hex digits and would
    // be read as part of the escape. The lengths are explicit since the closing part starts with a
    // zero byte: 12 header bytes, 7 for the two labels, then 5 for the end of the name, type 1 and
    // class 1.
    const QByteArray expected = QByteArray::fromHex("123401000001000000000000") + QByteArray("\x02" "ab" "\x03" "cde", 7)
        + QByteArray("\x00\x00\x01\x00\x01", 5);
    EXPECT_EQ(message, expected);
    // The trailing dot makes no difference; it must not add an empty label.
    EXPECT_EQ(SafeInternetHealthProbes::dnsQueryMessage("ab.cde"), expected);

    SafeInternetHealthProbes probes(std::make_shared<TableLookup>());
    const QByteArray query = probes.probeQuery();
    // These characters would need escaping in a URL. In the last check below, fb ff splits into
    // the six-bit values 62, 63 and 60, giving -_8 where standard base64 gives +/8=.
    EXPECT_FALSE(query.contains('=') || query.contains('+') || query.contains('/')) << query.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(query, QByteArray::Base64UrlEncoding),
              SafeInternetHealthProbes::dnsQueryMessage(SafeInternetEndpoints::standard().probeQueryName));
    // A message whose length forces padding in standard base64 still has none.
    EXPECT_EQ(SafeInternetHealthProbes::encodeProbeQuery(QByteArray("\xfb\xff", 2)), "-_8");
}

TEST(SafeInternetHealthProbes, AnswerValidation)
{
    struct Case {
        const char* what;
        Response response;
        bool valid;
    };
    // The rejected cases each depart from an acceptable reply in one respect, so a failure points
    // at the check concerned. The query case has 0x01 as its third byte where an answer has 0x81:
    // the response bit is clear.
    const Case cases[] = {
        {"well-formed, no answer records", {answer(0x12, 0x34, 0), 200}, true},
        {"longer message", {answer(0x12, 0x34, 0, 60), 200}, true},
        {"11 bytes", {answer(0x12, 0x34, 0, 11), 200}, false},
        {"empty", {QByteArray(), 200}, false},
        {"other id", {answer(0x43, 0x21, 0), 200}, false},
        {"server failure", {answer(0x12, 0x34, 2), 200}, false},
        {"no such name", {answer(0x12, 0x34, 3), 200}, false},
        {"a query, not a response", {QByteArray::fromHex("123401000001000000000000"), 200}, false},
        {"status 404", {answer(0x12, 0x34, 0), 404}, false},
        {"not HTTP", {answer(0x12, 0x34, 0), std::nullopt}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeInternetHealthProbes::isProbeAnswer(c.response), c.valid) << c.what;
}

TEST(SafeInternetHealthProbes, ResolverProbeAgainstLocalServer)
{
    LocalHttpServer server;
    // The handler captures body and status by value because it runs after this call's arguments
    // are gone.
    auto reply = [](QByteArray body, int status = 200) {
        return [body, status](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{status, body, "application/dns-message"};
        };
    };
    server.route("GET", "/valid", reply(answer(0x12, 0x34, 0)));
    server.route("GET", "/truncated", reply(answer(0x12, 0x34, 0, 11)));
    server.route("GET", "/wrong-id", reply(answer(0x00, 0x01, 0)));
    server.route("GET", "/servfail", reply(answer(0x12, 0x34, 2)));
    server.route("GET", "/nxdomain", reply(answer(0x12, 0x34, 3)));
    server.route("GET", "/error-status", reply(answer(0x12, 0x34, 0), 503));
    server.route("GET", "/slow", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response{200, answer(0x12, 0x34, 0), "application/dns-message"};
        response.delay = 3s;
        return response;
    });
    // The target would give a valid answer, so following the redirect would turn this case true.
    server.route("GET", "/redirect", [&server](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{302, {}, "text/plain", {{"Location", server.url("/valid").toEncoded()}}};
    });
    ASSERT_TRUE(server.start());

    SafeInternetHealthProbes probes(std::make_shared<TableLookup>(), SafeInternetEndpoints::standard(), testTimeouts);
    struct Case {
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"/valid", true},        {"/valid?ct=1&x=2", true}, {"/truncated", false}, {"/wrong-id", false},
        {"/servfail", false},    {"/nxdomain", false},      {"/error-status", false}, {"/slow", false},
        {"/redirect", false},    {"/unrouted", false},
    };
    for (const Case& c : cases) {
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(QCoro::waitFor(probes.probeResolver(server.url(c.path))), c.expected) << c.path;
        // Below the 3 s delay of /slow, so the probe must have given up by itself and not waited
        // for the reply.
        EXPECT_LT(elapsed.elapsed(), 2000) << c.path;
    }

    // What the resolver receives: a GET with only the "dns" item and the DNS message type accepted.
    for (const LocalHttpServer::Request& request : server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("Accept"), "application/dns-message");
        // Also covers the case asked with ?ct=1&x=2: the URL's own items must be gone, not joined
        // by "dns".
        EXPECT_EQ(request.query.queryItems().size(), 1) << request.path.toStdString();
        EXPECT_EQ(request.query.queryItemValue("dns"), QString::fromLatin1(probes.probeQuery()));
    }
    // The redirect was not followed: /valid was asked exactly twice, by its own two cases.
    int valid = 0;
    for (const LocalHttpServer::Request& request : server.requests())
        valid += request.path == "/valid";
    EXPECT_EQ(valid, 2);

    // No server at all, and a URL that cannot be used.
    const QUrl gone = server.url("/valid");
    server.stop();
    EXPECT_FALSE(QCoro::waitFor(probes.probeResolver(gone)));
    EXPECT_FALSE(QCoro::waitFor(probes.probeResolver(QUrl())));
    // A relative URL, with neither scheme nor host.
    EXPECT_FALSE(QCoro::waitFor(probes.probeResolver(QUrl("dns-query"))));
}

TEST(SafeInternetHealthProbes, CaptivePortalCheck)
{
    LocalHttpServer server;
    server.route("GET", "/hotspot", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>", "text/html"};
    });
    // Same status as /hotspot, so the two can be told apart by the page's content alone.
    server.route("GET", "/login", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "<html>Please sign in to the hotel network</html>", "text/html"};
    });
    server.route("GET", "/portal", [&server](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{302, {}, "text/plain", {{"Location", server.url("/hotspot").toEncoded()}}};
    });
    // ff, fe and the unfinished c3 are not valid UTF-8; the word between them must still be found.
    server.route("GET", "/invalid-utf8", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, QByteArray("\xff\xfe Success \xc3", 13), "text/html"};
    });
    server.route("GET", "/slow", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response{200, "Success"};
        response.delay = 3s;
        return response;
    });
    ASSERT_TRUE(server.start());

    struct Case {
        const char* path;
        // Three outcomes: the expected page, some other answer, or no answer at all. An unrouted
        // path is still answered and so gives false, while /slow gives no value.
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"/hotspot", true}, {"/login", false}, {"/portal", false}, {"/unrouted", false},
        {"/invalid-utf8", true}, {"/slow", std::nullopt},
    };
    for (const Case& c : cases) {
        // The check page's address is part of the endpoints given at construction, so each case
        // needs its own probes.
        SafeInternetHealthProbes probes(std::make_shared<TableLookup>(), endpointsWith(server.url(c.path)), testTimeouts);
        EXPECT_EQ(QCoro::waitFor(probes.checkCaptivePortal()), c.expected) << c.path;
    }
    int hotspot = 0;
    for (const LocalHttpServer::Request& request : server.requests())
        hotspot += request.path == "/hotspot";
    EXPECT_EQ(hotspot, 1); // the portal's redirect was not followed

    const QUrl gone = server.url("/hotspot");
    server.stop();
    SafeInternetHealthProbes probes(std::make_shared<TableLookup>(), endpointsWith(gone), testTimeouts);
    EXPECT_EQ(QCoro::waitFor(probes.checkCaptivePortal()), std::nullopt);
}

TEST(SafeInternetHealthProbes, ProbesRunConcurrently)
{
    LocalHttpServer server;
    server.route("GET", "/slow", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response{200, answer(0x12, 0x34, 0), "application/dns-message"};
        response.delay = 200ms;
        return response;
    });
    ASSERT_TRUE(server.start());
    SafeInternetHealthProbes probes(std::make_shared<TableLookup>(), endpointsWith(server.url("/slow")),
                                    {1000ms, 2000ms, 100ms});
    QElapsedTimer elapsed;
    elapsed.start();
    // The closure is a named local because the coroutine reaches its captures through it and must
    // not outlive it.
    auto both = [&]() -> QCoro::Task<int> {
        // Started together, awaited in turn.
        auto a = probes.probeResolver(server.url("/slow"));
        auto b = probes.probeResolver(server.url("/slow"));
        auto c = probes.checkCaptivePortal();
        const bool first = co_await a;
        const bool second = co_await b;
        const std::optional<bool> third = co_await c;
        // The slow route sends a DNS message, not the check page, so the third result counts for
        // having any value, not for being true.
        co_return int(first) + int(second) + int(third.has_value());
    };
    EXPECT_EQ(QCoro::waitFor(both()), 3);
    // One after another, three 200 ms replies would take at least 600 ms; together they take
    // little over 200.
    EXPECT_LT(elapsed.elapsed(), 550);
}

TEST(SafeInternetHealthProbes, FilterCheck)
{
    struct Case {
        const char* what;
        QSet<QString> canary;
        QSet<QString> block;
        bool expected;
    };
    // One shared address is enough: the first case has two canary addresses, of which only fd00::9
    // matches.
    const Case cases[] = {
        {"canary answered with the block address", {"10.0.0.9", "fd00::9"}, {"fd00::9"}, true},
        {"another resolver answers", {"93.184.216.34"}, {"10.0.0.9"}, false},
        {"canary does not resolve", {}, {"10.0.0.9"}, false},
        {"block host does not resolve", {"10.0.0.9"}, {}, false},
    };
    for (const Case& c : cases) {
        auto lookup = std::make_shared<TableLookup>();
        lookup->table.insert("canary.test", c.canary);
        lookup->table.insert("block.test", c.block);
        SafeInternetHealthProbes probes(lookup, endpointsWith(QUrl()), {300ms, 1000ms, 2000ms});
        EXPECT_EQ(QCoro::waitFor(probes.filterInEffect()), c.expected) << c.what;
        // Both names are asked, canary first, even when the canary has no address.
        EXPECT_EQ(lookup->asked, (QStringList{"canary.test", "block.test"})) << c.what;
    }
}

TEST(SafeInternetHealthProbes, SlowFilterCheckAnswersFalseAndDropsTheLateResult)
{
    auto lookup = std::make_shared<TableLookup>();
    lookup->table.insert("canary.test", {"10.0.0.9"});
    lookup->table.insert("block.test", {"10.0.0.9"});
    lookup->blockedHost = "canary.test";
    {
        // The probes are destroyed at the end of this block, while the canary lookup is still held
        // at the gate.
        SafeInternetHealthProbes probes(lookup, endpointsWith(QUrl()), testTimeouts);
        EXPECT_FALSE(QCoro::waitFor(probes.filterInEffect()));
    }
    // The lookup finishes after its caller has gone; its result goes nowhere.
    lookup->gate.release();
    // Lets the worker finish before `asked` is read; the event processing that follows delivers
    // anything it posted to this thread.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The canary came through after the release and the block host was asked after it, although
    // the caller had already had its answer.
    EXPECT_EQ(lookup->asked.size(), 2);
}

// Given the project's clock, the filter check's time limit runs on it: a lookup that hangs answers false
// exactly when the clock reaches the limit, however long it really took.
TEST(SafeInternetHealthProbes, FilterCheckTimedOnTheClock)
{
    auto lookup = std::make_shared<TableLookup>();
    lookup->blockedHost = "canary.test";
    // Declared outside the block so that it outlives the probes, which hold its address.
    platform::ManualClock clock;
    std::optional<bool> answer;
    {
        SafeInternetHealthProbes probes(lookup, endpointsWith(QUrl()), {300ms, 1000ms, 5000ms}, &clock);
        auto check = [&probes, &answer]() -> QCoro::Task<void> { answer = co_await probes.filterInEffect(); };
        // A QCoro task runs at once up to its first suspension, so the limit is already counting
        // when the clock moves.
        QCoro::Task<void> running = check();
        clock.advance(4999ms);
        // Gives a check that ended too early the chance to store its answer; without this the next
        // line could pass merely because nothing had been delivered.
        QCoreApplication::processEvents();
        EXPECT_FALSE(answer.has_value());
        // 4999 + 1 reaches the 5000 ms limit exactly.
        clock.advance(1ms);
        QCoreApplication::processEvents();
        EXPECT_EQ(answer, std::optional(false));
    }
    // The lookup still occupies a pool thread; without the release, waitForDone() would block
    // forever.
    lookup->gate.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}
