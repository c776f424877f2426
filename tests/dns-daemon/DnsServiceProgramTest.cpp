// The `dns` verb as a real process under a scratch root: a client saves and enables a resolver over
// the control socket, the machine's resolver points at the forwarder, and a stop puts it back.
#include "DnsDaemonTestSupport.h"

#include "support/Eventually.h"
#include "support/FakeDohServer.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QUdpSocket>

#include <csignal>
#include <unistd.h>

namespace {

// A line-at-a-time client of the control socket, skipping "changed" events.
struct ControlClient {
    QLocalSocket socket;

    QJsonObject next()
    {
        if (!eventually([&] { return socket.canReadLine(); }))
            return {};
        return QJsonDocument::fromJson(socket.readLine()).object();
    }
    QJsonObject ask(const QByteArray& line)
    {
        socket.write(line + '\n');
        for (;;) {
            const QJsonObject answer = next();
            if (answer.value("event") != QLatin1String("changed"))
                return answer;
        }
    }
};

class DnsServiceProgram : public ::testing::Test {
protected:
    DnsScratchRoot m;
    FakeDohServer fake;
    // A loopback address of this test's own, port 53 (the resolver files name no port).
    QHostAddress listen{quint32(0x7F000000 | (0x3A << 16) | quint32(::getpid() % 250 + 2))};
    const QByteArray original = "nameserver 192.0.2.1\n";

    void SetUp() override
    {
        // The service binds port 53 and acts on files of the superuser.
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs the superuser";
        QString error;
        ASSERT_TRUE(fake.start(&error)) << error.toStdString();
        fake.addAddress("example.test", "192.0.2.10", 300);
        m.file("etc/resolv.conf", original);
        m.file("etc/vesk-redav/safe-internet.conf",
               "listen " + listen.toString().toLatin1() + "\nresolver " + fake.url().toEncoded() + "\n");
    }

    std::unique_ptr<QProcess> start(const QString& systemBus = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!systemBus.isEmpty())
            environment.insert("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
        environment.insert("VESK_ROOT", m.root);
        environment.insert("VESK_DNS_TRIAL_CA", FakeDohServer::caFile());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(VESK_RUZAV_PROGRAM, {"dns"});
        EXPECT_TRUE(process->waitForStarted(5000));
        EXPECT_TRUE(eventually([&] {
            process->waitForReadyRead(10);
            return process->peek(4096).contains("dns: serving") || process->state() != QProcess::Running;
        })) << process->readAll().toStdString();
        return process;
    }

    void stop(QProcess& process)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }

    bool forwarderAnswers()
    {
        QUdpSocket socket;
        socket.writeDatagram(FakeDohServer::query("example.test", FakeDohServer::typeA, 7), listen, 53);
        if (!eventually([&] { return socket.hasPendingDatagrams(); }))
            return false;
        QByteArray buffer(int(socket.pendingDatagramSize()), Qt::Uninitialized);
        socket.readDatagram(buffer.data(), buffer.size());
        return FakeDohServer::parse(buffer).rdata == QList<QByteArray>{QByteArray::fromHex("c000020a")};
    }
};

TEST_F(DnsServiceProgram, ServesUntilStoppedAndPutsTheResolverBack)
{
    const auto before = m.etc();
    std::unique_ptr<QProcess> daemon = start();
    ASSERT_EQ(daemon->state(), QProcess::Running) << daemon->readAll().toStdString();

    ControlClient client;
    client.socket.connectToServer(m.path("run/vesk-redav/dns.sock"));
    ASSERT_TRUE(client.socket.waitForConnected(5000));
    EXPECT_EQ(client.next().value("event"), "ready");
    const QByteArray url = fake.url().toEncoded();
    EXPECT_EQ(client.ask(R"({"request":"save","settings":{"doh":{"servers":[],"serverURL":")" + url
                         + R"("}},"onDemandRules":[]})").value("ok"), true);
    const QJsonObject enabled = client.ask(R"({"request":"enable"})");
    EXPECT_EQ(enabled.value("enabled"), true) << QJsonDocument(enabled).toJson().toStdString();
    EXPECT_TRUE(m.read("etc/resolv.conf").contains("\nnameserver " + listen.toString().toLatin1() + "\n"));
    EXPECT_TRUE(forwarderAnswers());

    // A resolver the machine does not allow is refused over the socket, and nothing moves.
    const QJsonObject refused = client.ask(
        R"({"request":"save","settings":{"doh":{"servers":[],"serverURL":"https://evil.example/dns-query"}},"onDemandRules":[]})");
    EXPECT_EQ(refused.value("ok"), false);
    EXPECT_TRUE(forwarderAnswers());

    stop(*daemon);
    EXPECT_EQ(m.etc(), before);
    EXPECT_TRUE(m.read("var/lib/vesk-redav/dns-state.json").contains(R"("enabled":true)"));

    // The next start points the machine at the forwarder again.
    daemon = start();
    ASSERT_EQ(daemon->state(), QProcess::Running);
    EXPECT_TRUE(m.read("etc/resolv.conf").contains("\nnameserver " + listen.toString().toLatin1() + "\n"));
    EXPECT_TRUE(forwarderAnswers());
    stop(*daemon);
    EXPECT_EQ(m.etc(), before);
}

// A configuration that cannot be trusted stops the service before it touches anything.
// Under a scratch root the daemon leaves the machine's own resolver services alone: a NetworkManager on
// the system bus is neither given a drop-in in that root nor asked to reload.
TEST_F(DnsServiceProgram, UnderAScratchRootLeavesTheMachinesResolverServicesAlone)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection owner = bus.connect(QStringLiteral("network-manager"));
    ASSERT_TRUE(owner.registerService(QStringLiteral("org.freedesktop.NetworkManager")));

    std::unique_ptr<QProcess> daemon = start(bus.address);
    ASSERT_EQ(daemon->state(), QProcess::Running) << daemon->readAll().toStdString();
    ControlClient client;
    client.socket.connectToServer(m.path("run/vesk-redav/dns.sock"));
    ASSERT_TRUE(client.socket.waitForConnected(5000));
    EXPECT_EQ(client.next().value("event"), "ready");
    EXPECT_EQ(client.ask(R"({"request":"save","settings":{"doh":{"servers":[],"serverURL":")" + fake.url().toEncoded()
                         + R"("}},"onDemandRules":[]})").value("ok"), true);
    const QJsonObject enabled = client.ask(R"({"request":"enable"})");
    EXPECT_EQ(enabled.value("enabled"), true) << QJsonDocument(enabled).toJson().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m.path("etc/NetworkManager/conf.d/99-vesk-redav.conf")));
    EXPECT_TRUE(forwarderAnswers());
    stop(*daemon);
}

TEST_F(DnsServiceProgram, RefusesToRunOnAConfigurationOthersCanWrite)
{
    m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.2.53\n", 0666);
    const auto before = m.etc();
    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESK_ROOT", m.root);
    daemon.setProcessEnvironment(environment);
    daemon.start(VESK_RUZAV_PROGRAM, {"dns"});
    ASSERT_TRUE(daemon.waitForFinished(5000));
    EXPECT_EQ(daemon.exitCode(), 1);
    EXPECT_TRUE(daemon.readAllStandardError().startsWith("dns: cannot read the configuration: "));
    EXPECT_EQ(m.etc(), before);
}

} // namespace
