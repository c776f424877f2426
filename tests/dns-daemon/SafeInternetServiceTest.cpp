// The daemon's Safe Internet service in this process, under a scratch root, with the system's reloads
// recorded: what a start does with the state a previous run left.
#include "DnsControlServer.h"
#include "DnsControlState.h"
#include "DnsDaemonTestSupport.h"
#include "SafeInternetService.h"

#include "support/FakeDohServer.h"

#include <QTextStream>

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

    void storeState(bool enabled)
    {
        DnsControlState state;
        state.stored = DnsControlState::Stored{platform::DnsOverHttpsSettings{{}, fake.url()}, {}};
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

} // namespace
