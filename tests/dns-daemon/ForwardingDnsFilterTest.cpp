// The real filter backend: the forwarder on 127.0.0.1 in front of the fake DNS-over-HTTPS resolver, and
// the resolver switch on a scratch root.
#include "DnsControlServer.h"
#include "DnsDaemonTestSupport.h"
#include "ForwardingDnsFilter.h"

#include "platform/Clock.h"
#include "platform/DaemonDnsSettings.h"
#include "platform/NotificationCenter.h"
#include "support/Eventually.h"
#include "support/FakeDohServer.h"

#include <QTemporaryDir>
#include <QUdpSocket>

#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace {

using Parsed = FakeDohServer::Parsed;

// What the look-up functions share with the test. They run on threads of their own that may outlive the
// filter and the test, so they own what they touch.
struct LookUpLog {
    std::mutex mutex;
    QStringList hosts;
};

// A look-up that hangs until the test opens the gate.
struct LookUpGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int calls = 0;

    static std::function<QList<QHostAddress>(const QString&)> lookUp(const std::shared_ptr<LookUpGate>& gate)
    {
        return [gate](const QString&) {
            std::unique_lock<std::mutex> hold(gate->mutex);
            ++gate->calls;
            gate->opened.wait(hold, [&] { return gate->open; });
            return QList<QHostAddress>{QHostAddress::LocalHost};
        };
    }
    void openGate()
    {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            open = true;
        }
        opened.notify_all();
    }
    int callCount()
    {
        const std::lock_guard<std::mutex> hold(mutex);
        return calls;
    }
};

class ForwardingDnsFilterTest : public ::testing::Test {
protected:
    DnsScratchRoot m;
    FakeDohServer fake;
    platform::ManualClock clock;
    bool reloadsSucceed = true;
    std::shared_ptr<LookUpLog> lookUps = std::make_shared<LookUpLog>();

    // A filter for one resolver by name whose look-ups wait on `gate`, and are not waited for.
    ForwardingDnsFilter::Options gatedOptions(const std::shared_ptr<LookUpGate>& gate)
    {
        ForwardingDnsFilter::Options options;
        options.forwarder.listenAddress = QHostAddress::LocalHost;
        options.forwarder.port = 0;
        options.forwarder.clock = &clock;
        options.allowedResolvers = {DohUpstream{QUrl("https://dns.example/dns-query"), {}}};
        options.lookUpWait = std::chrono::milliseconds(0);
        options.lookUp = LookUpGate::lookUp(gate);
        return options;
    }
    std::unique_ptr<ResolverSwitch> resolverSwitch;
    std::unique_ptr<ForwardingDnsFilter> filter;
    const QByteArray original = "# from DHCP\nnameserver 192.0.2.1\n";

    void SetUp() override
    {
        // The service binds port 53 and acts on files of the superuser.
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs the superuser";
        QString error;
        ASSERT_TRUE(fake.start(&error)) << error.toStdString();
        fake.addAddress("example.test", "192.0.2.10", 300);
        m.file("etc/resolv.conf", original);

        ResolverSwitchOptions switchOptions;
        switchOptions.root = m.root;
        // systemd-resolved running, but with resolv.conf its own file: a failing reload fails apply.
        switchOptions.system.isResolvedActive = [] { return true; };
        switchOptions.system.reloadResolved = [this] { return reloadsSucceed; };
        switchOptions.system.isNetworkManagerPresent = [] { return false; };
        switchOptions.system.reloadNetworkManager = [] { return true; };
        resolverSwitch = std::make_unique<ResolverSwitch>(switchOptions);

        ForwardingDnsFilter::Options options;
        options.forwarder.listenAddress = QHostAddress::LocalHost;
        options.forwarder.port = 0;
        options.forwarder.clock = &clock;
        options.forwarder.extraCaCertificates = FakeDohServer::caCertificates();
        options.allowedResolvers = {DohUpstream{fake.url(), {}},
                                    DohUpstream{fake.url("doh.test"), {QHostAddress::LocalHost}},
                                    DohUpstream{QUrl("https://dns.example/dns-query"), {}}};
        options.lookUp = [log = lookUps](const QString& host) {
            const std::lock_guard<std::mutex> hold(log->mutex);
            log->hosts << host;
            return QList<QHostAddress>{};
        };
        filter = std::make_unique<ForwardingDnsFilter>(options, *resolverSwitch);
    }

    QStringList lookedUp()
    {
        const std::lock_guard<std::mutex> hold(lookUps->mutex);
        return lookUps->hosts;
    }

    Parsed ask(const QString& name)
    {
        QUdpSocket socket;
        EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
        socket.writeDatagram(FakeDohServer::query(name, FakeDohServer::typeA, 0x4242), QHostAddress::LocalHost,
                             filter->forwarder()->port());
        if (!eventually([&] { return socket.hasPendingDatagrams(); }))
            return {};
        QByteArray buffer(int(socket.pendingDatagramSize()), Qt::Uninitialized);
        socket.readDatagram(buffer.data(), buffer.size());
        return FakeDohServer::parse(buffer);
    }
};

platform::DnsSettings doh(const QUrl& url, QStringList servers = {})
{
    return platform::DnsOverHttpsSettings{servers, url};
}

TEST_F(ForwardingDnsFilterTest, TurnsOnThroughTheResolverAndOffAsBefore)
{
    const auto before = m.etc();
    QString error;
    ASSERT_TRUE(filter->turnOn(doh(fake.url()), &error)) << error.toStdString();
    ASSERT_NE(filter->forwarder(), nullptr);
    const Parsed answer = ask("example.test");
    ASSERT_TRUE(answer.valid);
    EXPECT_EQ(answer.id, 0x4242);
    EXPECT_EQ(answer.rdata, QList<QByteArray>{QByteArray::fromHex("c000020a")});
    EXPECT_TRUE(m.read("etc/resolv.conf").contains("nameserver 127.0.0.1\n"));
    EXPECT_TRUE(m.read(ResolverSwitch::resolvedDropIn)
                    .contains("127.0.0.1"));

    // Moving to another allowed resolver: its host reached by the machine's address for it, not the
    // one the request gives, its certificate still checked against the name.
    fake.addAddress("moved.test", "192.0.2.11", 300);
    ASSERT_TRUE(filter->turnOn(doh(fake.url("doh.test"), {"192.0.2.99"}), &error)) << error.toStdString();
    EXPECT_EQ(ask("moved.test").rdata, QList<QByteArray>{QByteArray::fromHex("c000020b")});
    EXPECT_EQ(fake.requestCount(), 2);
    EXPECT_TRUE(lookedUp().isEmpty());

    ASSERT_TRUE(filter->turnOff(&error)) << error.toStdString();
    EXPECT_EQ(filter->forwarder(), nullptr);
    EXPECT_EQ(m.etc(), before);
    EXPECT_FALSE(resolverSwitch->hasRecord());
}

// What the machine does not allow, or the forwarder cannot carry, changes nothing.
TEST_F(ForwardingDnsFilterTest, RefusesWhatTheMachineDoesNotAllow)
{
    const auto before = m.etc();
    const struct {
        platform::DnsSettings settings;
        const char* error;
    } cases[] = {
        {doh(QUrl("https://evil.example/dns-query")), "This computer does not allow the resolver https://evil.example/dns-query"},
        {doh(QUrl("https://127.0.0.1:1/dns-query")), "This computer does not allow the resolver https://127.0.0.1:1/dns-query"},
        {platform::DnsOverHttpsSettings{{}, std::nullopt}, "The DNS-over-HTTPS configuration names no resolver URL"},
        {platform::DnsOverTlsSettings{{"192.0.2.1"}, QString("dns.example")},
         "DNS-over-TLS resolvers are not supported: the forwarder carries DNS-over-HTTPS only"},
        {doh(fake.url(), {"dns.example"}), "\"dns.example\" is not an IP address"},
        // Allowed, but its host unknown and the look-up empty.
        {doh(QUrl("https://dns.example/dns-query")),
         "The addresses of dns.example are not known: name them with the resolver in the machine's Safe Internet configuration"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(filter->turnOn(c.settings, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(filter->forwarder(), nullptr);
    }
    EXPECT_EQ(lookedUp(), QStringList{"dns.example"});
    EXPECT_EQ(m.etc(), before);
    EXPECT_FALSE(resolverSwitch->hasRecord());
    EXPECT_EQ(fake.requestCount(), 0);
}

// A host looked up while the machine resolved by itself is known to the next run, which starts with
// the machine pointing at the forwarder and cannot look it up.
TEST_F(ForwardingDnsFilterTest, AddressesLookedUpServeTheNextRun)
{
    const auto makeFilter = [&] {
        ForwardingDnsFilter::Options options;
        options.forwarder.listenAddress = QHostAddress::LocalHost;
        options.forwarder.port = 0;
        options.forwarder.clock = &clock;
        options.forwarder.extraCaCertificates = FakeDohServer::caCertificates();
        options.allowedResolvers = {DohUpstream{fake.url("doh.test"), {}}};
        options.lookUp = [log = lookUps](const QString& host) {
            const std::lock_guard<std::mutex> hold(log->mutex);
            log->hosts << host;
            return QList<QHostAddress>{QHostAddress::LocalHost};
        };
        options.addressFile = m.path("var/lib/addresses.json");
        return std::make_unique<ForwardingDnsFilter>(options, *resolverSwitch);
    };
    filter = makeFilter();
    QString error;
    ASSERT_TRUE(filter->turnOn(doh(fake.url("doh.test")), &error)) << error.toStdString();
    EXPECT_TRUE(ask("example.test").valid);
    EXPECT_EQ(lookedUp(), QStringList{"doh.test"});

    // The daemon stopped without putting the resolver back (a kill): the next run starts over it.
    filter.reset();
    filter = makeFilter();
    ASSERT_TRUE(resolverSwitch->hasRecord());
    ASSERT_TRUE(filter->turnOn(doh(fake.url("doh.test")), &error)) << error.toStdString();
    EXPECT_EQ(ask("example.test").rdata, QList<QByteArray>{QByteArray::fromHex("c000020a")});
    EXPECT_EQ(lookedUp(), QStringList{"doh.test"});
    EXPECT_TRUE(filter->turnOff(&error)) << error.toStdString();
}

TEST_F(ForwardingDnsFilterTest, AFailingSwitchLeavesTheForwarderStopped)
{
    const auto before = m.etc();
    reloadsSucceed = false;
    QString error;
    EXPECT_FALSE(filter->turnOn(doh(fake.url()), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(filter->forwarder(), nullptr);
    EXPECT_EQ(m.etc(), before);

    // Once on, a move touches none of the machine's files; a switch off whose reload fails puts the
    // files back but keeps the forwarder answering until the next one.
    reloadsSucceed = true;
    ASSERT_TRUE(filter->turnOn(doh(fake.url()), &error)) << error.toStdString();
    const auto on = m.etc();
    reloadsSucceed = false;
    EXPECT_TRUE(filter->turnOn(doh(fake.url("doh.test")), &error)) << error.toStdString();
    EXPECT_EQ(m.etc(), on);
    EXPECT_TRUE(ask("example.test").valid);
    EXPECT_EQ(fake.requests().size(), 1);
    EXPECT_FALSE(filter->turnOff(&error));
    EXPECT_EQ(error, "systemd-resolved did not reload");
    EXPECT_NE(filter->forwarder(), nullptr);
    EXPECT_EQ(m.etc(), before);
    reloadsSucceed = true;
    EXPECT_TRUE(filter->turnOff(&error)) << error.toStdString();
    EXPECT_EQ(filter->forwarder(), nullptr);
}

} // namespace

namespace {

// A look-up that never answers does not hold the daemon: turnOn fails at once with the reason, the
// control socket keeps answering, no second look-up is started meanwhile, and once the look-up answers
// the next request turns filtering on with its addresses.
TEST_F(ForwardingDnsFilterTest, ALookUpThatDoesNotAnswerHoldsNothing)
{
    auto gate = std::make_shared<LookUpGate>();
    filter = std::make_unique<ForwardingDnsFilter>(gatedOptions(gate), *resolverSwitch);

    QTemporaryDir dir;
    DnsControlOptions control;
    control.socketPath = dir.filePath("run/dns.sock");
    control.statePath = dir.filePath("state/dns-state.json");
    control.isAllowedPeer = [](uid_t) { return true; };
    DnsControlServer server(control, *filter, clock);
    ASSERT_TRUE(server.start());
    platform::NotificationCenter center;
    platform::DaemonDnsSettingsManager app(center, clock, control.socketPath, ::getuid());
    const auto run = [&](auto operation) {
        std::optional<std::optional<platform::DnsSettingsError>> result;
        operation([&](std::optional<platform::DnsSettingsError> error) { result = error; });
        EXPECT_TRUE(eventually([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };

    app.setDnsSettings(doh(QUrl("https://dns.example/dns-query")));
    ASSERT_EQ(run([&](auto done) { app.saveToPreferences(done); }), std::nullopt);
    const auto refused = run([&](auto done) { app.setEnabledByUser(true, done); });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->localizedDescription,
              "The addresses of dns.example are still being looked up: try again in a moment");
    EXPECT_EQ(run([&](auto done) { app.loadFromPreferences(done); }), std::nullopt);
    EXPECT_FALSE(app.isEnabled());
    EXPECT_TRUE(run([&](auto done) { app.setEnabledByUser(true, done); }).has_value());
    EXPECT_FALSE(resolverSwitch->hasRecord());
    const auto calls = [&] { return gate->callCount(); };
    EXPECT_TRUE(eventually([&] { return calls() == 1; }));
    gate->openGate();

    EXPECT_TRUE(eventually([&] { return !run([&](auto done) { app.setEnabledByUser(true, done); }).has_value(); }));
    EXPECT_TRUE(app.isEnabled());
    EXPECT_NE(filter->forwarder(), nullptr);
    EXPECT_EQ(calls(), 1);
    QString error;
    EXPECT_TRUE(filter->turnOff(&error)) << error.toStdString();
}

// A filter destroyed while its look-up hangs does not wait for it, and the look-up that answers afterwards
// touches nothing of the filter: it finishes on its own and lets go of what it held.
TEST_F(ForwardingDnsFilterTest, AFilterDestroyedWhileALookUpHangsIsLeftBehindSafely)
{
    auto gate = std::make_shared<LookUpGate>();
    {
        ForwardingDnsFilter::Options options = gatedOptions(gate);
        options.addressFile = m.path("var/lib/addresses.json");
        filter = std::make_unique<ForwardingDnsFilter>(options, *resolverSwitch);
    }
    QString error;
    EXPECT_FALSE(filter->turnOn(doh(QUrl("https://dns.example/dns-query")), &error));
    EXPECT_EQ(error, "The addresses of dns.example are still being looked up: try again in a moment");
    ASSERT_TRUE(eventually([&] { return gate->callCount() == 1; }));

    filter.reset();
    const std::weak_ptr<LookUpGate> held = gate;
    gate->openGate();
    gate.reset();
    EXPECT_TRUE(eventually([&] { return held.expired(); }));
    EXPECT_EQ(m.read("var/lib/addresses.json"), "<absent>");
}

} // namespace
