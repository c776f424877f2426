// The daemon's Safe Internet service in this process, under a scratch root, with the system's reloads
// recorded: what a start does with the state a previous run left.
#include "DnsControlServer.h"
#include "DnsControlState.h"
#include "DnsDaemonTestSupport.h"
#include "SafeInternetService.h"

#include "support/FakeDohServer.h"

#include <QTextStream>
#include <QUdpSocket>

#include <unistd.h>

namespace {

class SafeInternetServiceStart : public ::testing::Test {
protected:
    DnsScratchRoot m;
    FakeDohServer fake;
    QStringList reloads;
    QString logText;
    QTextStream log{&logText};
    const QByteArray original = "nameserver 192.0.2.1\n";

    void SetUp() override
    {
        // The service acts on files of the superuser.
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs the superuser";
        QString error;
        ASSERT_TRUE(fake.start(&error)) << error.toStdString();
        m.file("etc/resolv.conf", original);
        m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.0.1\nresolver " + fake.url().toEncoded() + " strong\n");
    }

    SafeInternetServiceOptions options()
    {
        SafeInternetServiceOptions o;
        o.root = m.root;
        o.seatFile = m.path("run/no-seat");
        o.forwarderPort = 0;
        o.trialCaCertificates = FakeDohServer::caCertificates();
        ResolverSystem system;
        system.isResolvedActive = [] { return true; };
        system.reloadResolved = [this] {
            reloads << QStringLiteral("resolved");
            return true;
        };
        system.isNetworkManagerPresent = [] { return false; };
        system.reloadNetworkManager = [] { return true; };
        o.resolverSystem = system;
        return o;
    }

    ResolverSwitchOptions switchOptions()
    {
        ResolverSwitchOptions o;
        o.root = m.root;
        o.system = *options().resolverSystem;
        return o;
    }

    // What a run killed while filtering was on leaves: the resolver pointed at the forwarder, wholly or,
    // killed half-way, up to the step named.
    void leaveSwitch(const QString& killedBefore = {})
    {
        ResolverSwitchOptions o = switchOptions();
        o.beforeStep = [killedBefore](const QString& step) { return step != killedBefore; };
        ResolverSwitch(o).apply(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(ResolverSwitch(switchOptions()).hasRecord());
        reloads.clear();
    }

    void storeState(bool enabled, const QUrl& url = {})
    {
        DnsControlState state;
        state.stored = DnsControlState::Stored{platform::DnsOverHttpsSettings{{}, url.isEmpty() ? fake.url() : url}, {}};
        state.enabled = enabled;
        QString error;
        ASSERT_TRUE(state.write(m.path("var/lib/vesk-redav/dns-state.json"), &error)) << error.toStdString();
    }
};

// An enabled configuration is turned on once at start: the resolver is written and reloaded once, not
// first by the recovery and then again by the server.
TEST_F(SafeInternetServiceStart, EnabledStateAppliesTheResolverOnce)
{
    storeState(true);
    {
        SafeInternetService service(options(), log);
        ASSERT_TRUE(service.start()) << logText.toStdString();
        EXPECT_EQ(reloads, QStringList{"resolved"});
        EXPECT_TRUE(m.read("etc/resolv.conf").contains("nameserver 127.0.0.1\n"));
        ASSERT_NE(service.filter()->forwarder(), nullptr);
        ASSERT_TRUE(service.server()->state().has_value());
        EXPECT_TRUE(service.server()->state()->enabled);
        EXPECT_TRUE(service.stop());
    }
    EXPECT_EQ(reloads, (QStringList{"resolved", "resolved"}));
    EXPECT_EQ(m.read("etc/resolv.conf"), original);
}

// A disabled configuration puts back what a previous run left in place (a kill while it was on), and
// turns nothing on.
TEST_F(SafeInternetServiceStart, DisabledStatePutsBackWhatAPreviousRunLeft)
{
    ResolverSwitchOptions switchOptions;
    switchOptions.root = m.root;
    switchOptions.system = *options().resolverSystem;
    QString error;
    ASSERT_TRUE(ResolverSwitch(switchOptions).apply(QStringLiteral("127.0.0.1"), &error)) << error.toStdString();
    ASSERT_NE(m.read("etc/resolv.conf"), original);
    reloads.clear();

    storeState(false);
    SafeInternetService service(options(), log);
    ASSERT_TRUE(service.start()) << logText.toStdString();
    EXPECT_EQ(reloads, QStringList{"resolved"});
    EXPECT_EQ(m.read("etc/resolv.conf"), original);
    EXPECT_EQ(service.filter()->forwarder(), nullptr);
}

// When filtering cannot come on at start, what a previous run left is put back, so that the machine
// resolves names by itself instead of asking a forwarder that does not answer; the stored state stays
// enabled, for the server's next request and the next start to try again.
TEST_F(SafeInternetServiceStart, AFailedSwitchOnPutsBackWhatAPreviousRunLeft)
{
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    const QString resolvConfWrite = QStringLiteral("write ") + ResolverSwitch::resolvConf;
    const struct {
        const char* name;
        QString killedBefore;
        bool portTaken;
        bool resolverByName; // allowed by its host name alone, which nothing resolves while the switch is left
    } cases[] = {
        {"killed while on, the forwarder's port taken", {}, true, false},
        {"killed half-way through the switch, the forwarder's port taken", resolvConfWrite, true, false},
        {"killed while on, the resolver's addresses not known", {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = c.resolverByName ? fake.url("doh.test") : fake.url();
        m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.0.1\nresolver " + url.toEncoded() + " strong\n");
        const auto before = m.etc();
        storeState(true, url);
        leaveSwitch(c.killedBefore);
        ASSERT_NE(m.etc(), before);

        SafeInternetServiceOptions o = options();
        if (c.portTaken)
            o.forwarderPort = taken.localPort();
        SafeInternetService service(o, log);
        ASSERT_TRUE(service.start()) << logText.toStdString();
        EXPECT_EQ(service.filter()->forwarder(), nullptr);
        EXPECT_EQ(m.etc(), before);
        EXPECT_FALSE(ResolverSwitch(switchOptions()).hasRecord());
        EXPECT_EQ(reloads, QStringList{"resolved"});
        ASSERT_TRUE(service.server()->state().has_value());
        EXPECT_TRUE(service.server()->state()->enabled);
        EXPECT_TRUE(service.stop());
    }
}

// A daemon that cannot read the machine's configuration serves nothing: what a previous run left is put
// back before it gives up.
TEST_F(SafeInternetServiceStart, AnUnreadableConfigurationPutsBackWhatAPreviousRunLeft)
{
    m.file("etc/vesk-redav/safe-internet.conf", "listen nowhere\n");
    const auto before = m.etc();
    storeState(true);
    leaveSwitch();

    SafeInternetService service(options(), log);
    EXPECT_FALSE(service.start());
    EXPECT_TRUE(logText.contains("dns: cannot read the configuration")) << logText.toStdString();
    EXPECT_EQ(m.etc(), before);
    EXPECT_FALSE(ResolverSwitch(switchOptions()).hasRecord());
}

// Over a switch left half-done, an enabled configuration completes it in one step (one reload, nothing put
// back first); an unreadable state leaves it as it is.
TEST_F(SafeInternetServiceStart, AnEnabledStateCompletesAHalfDoneSwitchAndAnUnreadableOneKeepsIt)
{
    storeState(true);
    leaveSwitch(QStringLiteral("write ") + ResolverSwitch::resolvConf);
    const auto halfDone = m.etc();
    {
        SafeInternetService service(options(), log);
        ASSERT_TRUE(service.start()) << logText.toStdString();
        EXPECT_NE(service.filter()->forwarder(), nullptr);
        EXPECT_EQ(reloads, QStringList{"resolved"});
        EXPECT_TRUE(m.read("etc/resolv.conf").contains("nameserver 127.0.0.1\n"));
    }
    EXPECT_EQ(m.read("etc/resolv.conf"), original);

    leaveSwitch(QStringLiteral("write ") + ResolverSwitch::resolvConf);
    m.file("var/lib/vesk-redav/dns-state.json", "{not json");
    SafeInternetService service(options(), log);
    ASSERT_TRUE(service.start()) << logText.toStdString();
    EXPECT_EQ(service.filter()->forwarder(), nullptr);
    EXPECT_TRUE(reloads.isEmpty());
    EXPECT_EQ(m.etc(), halfDone);
}

} // namespace
