// The DNS-over-HTTPS forwarder against the fake resolver on 127.0.0.1 (its own threads): a query the
// resolver answers (a new name each time) and a cached one, over UDP from one client, each against
// the resolver's own time asked directly over the same kind of HTTPS connection; and a burst of 64
// cached queries in flight, for the queries per second the forwarder's one thread serves.
#include "DohForwarder.h"

#include "platform/Clock.h"
#include "support/FakeDohServer.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Measures what a DNS forwarder adds to a query by timing the same kind of lookup with and without
// it. ResolverDirect posts straight to its own fake server, while the other three benchmarks each
// build a ForwarderRig and talk to the forwarder over UDP. Client, forwarder and benchmark loop
// share the main thread, so nothing moves until receive() runs the event loop. main() then reads
// the medians by benchmark name and prints the differences, so renaming a benchmark means changing
// the lookup there too.
constexpr int burstSize = 64;

// The forwarder keeps a pointer to clock and sends to fake, so both are declared before it and
// outlive it. If started is false the forwarder may be null, and send() dereferences it, so
// callers check started first.
struct ForwarderRig {
    FakeDohServer fake;
    platform::SystemClock clock;
    std::unique_ptr<DohForwarder> forwarder;
    QUdpSocket client;
    bool started = false;
    int serial = 0;

    ForwarderRig()
    {
        if (!fake.start())
            return;
        fake.addAddress("cached.bench.test", "192.0.2.1", 3600);
        DohForwarder::Options options;
        options.listenAddress = QHostAddress::LocalHost;
        // Port 0 leaves the choice of a free port to the system, and send() reads the real one
        // back from the forwarder, so a port already in use cannot stop the run.
        options.port = 0;
        options.upstreams = {DohUpstream{fake.url(), {}}};
        options.clock = &clock;
        options.extraCaCertificates = FakeDohServer::caCertificates();
        forwarder = std::make_unique<DohForwarder>(options);
        started = forwarder->start() && client.bind(QHostAddress::LocalHost, 0);
    }
    ~ForwarderRig() { forwarder.reset(); }

    void send(const QByteArray& query)
    {
        client.writeDatagram(query, QHostAddress::LocalHost, forwarder->port());
    }

    // Waits for `count` answers; false after five seconds without them.
    bool receive(int count)
    {
        // One deadline covers the whole batch, not each answer.
        const QDeadlineTimer deadline(5000);
        QByteArray buffer(65536, Qt::Uninitialized);
        while (count > 0) {
            while (client.hasPendingDatagrams() && count > 0) {
                // Answers are counted, not parsed: ids and result codes go unread, which is why
                // the callers check the forwarder's statistics afterwards.
                client.readDatagram(buffer.data(), buffer.size());
                --count;
            }
            if (count == 0)
                return true;
            // Tested only after the waiting datagrams are drained, so answers that have already
            // arrived still count when time runs out.
            if (deadline.hasExpired())
                return false;
            // Returns at once when nothing is pending, so the wait is a busy loop that also gives
            // the forwarder its turns on this thread.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }

    bool ask(const QString& name)
    {
        // The first query has id 1. The cast wraps the id to 0 after 65535, which does no harm
        // because receive() does not match ids.
        send(FakeDohServer::query(name, FakeDohServer::typeA, quint16(++serial)));
        return receive(1);
    }
};

void ResolverDirect(benchmark::State& state)
{
    FakeDohServer fake;
    if (!fake.start()) {
        state.SkipWithError("the fake resolver did not start");
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(fake.url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/dns-message"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The fake resolver's certificate is accepted only with its own authority added, as the rig
    // does through extraCaCertificates.
    tls.addCaCertificates(FakeDohServer::caCertificates());
    request.setSslConfiguration(tls);
    int serial = 0;
    for (auto _ : state) {
        QNetworkReply* reply = network.post(
            request, FakeDohServer::query(QStringLiteral("n%1.bench.test").arg(++serial), FakeDohServer::typeA, 0));
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (reply->error() != QNetworkReply::NoError)
            state.SkipWithError("the fake resolver did not answer");
        reply->deleteLater();
    }
}
// Real time is used because the work includes waiting for the server's threads, which this
// thread's CPU time would miss. Five repetitions give the median that main() looks up.
BENCHMARK(ResolverDirect)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void ForwarderUncached(benchmark::State& state)
{
    ForwarderRig rig;
    if (!rig.started) {
        state.SkipWithError("the forwarder or the fake resolver did not start");
        return;
    }
    for (auto _ : state) {
        // The name is built before ask() raises serial, so the first query is for n0 with id 1,
        // the next for n1 with id 2, and no name comes twice.
        if (!rig.ask(QStringLiteral("n%1.bench.test").arg(rig.serial)))
            state.SkipWithError("no answer");
    }
    // A SERVFAIL is also a datagram and satisfies receive(), so only the failure count shows it.
    if (rig.forwarder->stats().failures > 0)
        state.SkipWithError("the forwarder answered SERVFAIL");
}
BENCHMARK(ForwarderUncached)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void ForwarderCached(benchmark::State& state)
{
    ForwarderRig rig;
    // This untimed query fills the cache, so the timed ones find the name there.
    if (!rig.started || !rig.ask(QStringLiteral("cached.bench.test"))) {
        state.SkipWithError("the forwarder or the fake resolver did not start");
        return;
    }
    for (auto _ : state) {
        if (!rig.ask(QStringLiteral("cached.bench.test")))
            state.SkipWithError("no answer");
    }
    // The one request allowed is the filling query; a second would mean that a timed query went
    // upstream.
    if (rig.forwarder->stats().upstreamRequests != 1)
        state.SkipWithError("the cache did not answer");
}
BENCHMARK(ForwarderCached)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void ForwarderCachedBurst(benchmark::State& state)
{
    ForwarderRig rig;
    if (!rig.started || !rig.ask(QStringLiteral("cached.bench.test"))) {
        state.SkipWithError("the forwarder or the fake resolver did not start");
        return;
    }
    // All 64 datagrams carry the same bytes and id, so building queries stays out of the timing.
    const QByteArray query = FakeDohServer::query(QStringLiteral("cached.bench.test"), FakeDohServer::typeA, 1);
    for (auto _ : state) {
        for (int i = 0; i < burstSize; ++i)
            rig.send(query);
        if (!rig.receive(burstSize))
            state.SkipWithError("answers were lost");
    }
    state.SetItemsProcessed(state.iterations() * burstSize);
}
BENCHMARK(ForwarderCachedBurst)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto* direct = reporter.median("ResolverDirect");
    const auto* uncached = reporter.median("ForwarderUncached");
    const auto* cached = reporter.median("ForwarderCached");
    const auto* burst = reporter.median("ForwarderCachedBurst");
    // The medians are in microseconds: 850 against 400 prints 0.850 ms, 0.400 ms and 0.450 ms
    // added. Both are needed for the difference.
    if (direct && uncached)
        std::printf("Uncached query: %.3f ms, the resolver's own %.3f ms: %.3f ms added (aim: <= 1 ms)\n",
                    uncached->real / 1000, direct->real / 1000, (uncached->real - direct->real) / 1000);
    if (cached)
        std::printf("Cached query: %.3f ms, the UDP round trip included (aim: <= 0.2 ms)\n", cached->real / 1000);
    // One iteration is a whole burst, so 3200 microseconds gives 64 / 0.0032 = 20000 queries per
    // second. The test for zero guards the division.
    if (burst && burst->real > 0)
        std::printf("Cached queries per second, %d in flight, one thread: %.0f\n", burstSize,
                    burstSize / (burst->real / 1e6));
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
