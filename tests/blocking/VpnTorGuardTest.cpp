#include "blocking/VpnTorGuard.h"

#include "blocking/HostNormalization.h"
#include "blocking/RedavPreferences.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Set = QSet<QString>;

void deliverQueuedCalls()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

struct ListFixture {
    ListFixture()
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(DeviceRole::personal));
        observer = t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification&) { ++posts; });
    }
    ~ListFixture() { deliverQueuedCalls(); }

    Defaults& defaults() { return t->standardDefaults(); }
    // Hands the stored value over as the remote configuration would, and delivers the queued post.
    void apply(const QString& text)
    {
        list.applyRemote(text);
        deliverQueuedCalls();
    }

    TestPlatform t;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [] { return true; }};
    VpnTorList list{t->standardDefaults(), t->defaultCenter(), preferences};
    int posts = 0;
    ObserverToken observer;
};

// Records every launch and serves it from the platform's simulated scutil, or fails to launch.
class RecordingRunner : public ProcessRunner {
public:
    explicit RecordingRunner(SimulatedScutil* scutil)
        : m_scutil(scutil)
    {
    }

    QList<QStringList> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

protected:
    ProcessResult execute(const QString& program, const QStringList& arguments, Duration) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_calls << (QStringList{program} + arguments);
        }
        if (!m_scutil || program != QLatin1String("/usr/sbin/scutil"))
            return ProcessResult{false, -1, "* (Connected) 11111111-2222-3333-4444-555555555555 VPN (com.a) \"x\"", {}};
        return (*m_scutil)(arguments);
    }

private:
    SimulatedScutil* m_scutil;
    mutable QMutex m_mutex;
    QList<QStringList> m_calls;
};

const QString idA = "A1B2C3D4-0000-4000-8000-00000000000A";
const QString idB = "A1B2C3D4-0000-4000-8000-00000000000B";
const QString idC = "A1B2C3D4-0000-4000-8000-00000000000C";
const QString idD = "A1B2C3D4-0000-4000-8000-00000000000D";

} // namespace

TEST(VpnTorList, BuiltInListsHoldDistinctIdentifiersAndBareLowerCaseHosts)
{
    const QStringList& bundleIDs = VpnTorList::builtInBundleIDs();
    EXPECT_EQ(bundleIDs.size(), 94);
    EXPECT_EQ(Set(bundleIDs.begin(), bundleIDs.end()).size(), 94);
    EXPECT_EQ(bundleIDs.first(), "org.torproject.torbrowser");
    EXPECT_EQ(bundleIDs.at(67), "net.torguard.TorRuzavDesktopQt");
    EXPECT_TRUE(bundleIDs.last().endsWith("sfavt"));

    const QStringList& hosts = VpnTorList::builtInHosts();
    EXPECT_EQ(hosts.size(), 33);
    EXPECT_EQ(Set(hosts.begin(), hosts.end()).size(), 33);
    for (const QString& host : hosts)
        EXPECT_EQ(normalizeHost(host), host);
}

TEST(VpnTorList, PayloadDecodesMissingOrNullMembersAsEmptyAndFailsOnAnyOtherType)
{
    using Payload = VpnTorList::Payload;
    const struct {
        const char* json;
        std::optional<Payload> payload;
    } cases[] = {
        {R"({"hosts":["VPN.Example"]})", Payload{{}, {"VPN.Example"}, {}}},
        {R"({"bundleIDs":["b"],"hosts":null,"extensionIDs":["e"],"note":7})", Payload{{"b"}, {}, {"e"}}},
        {R"({})", Payload{}},
        {R"({"bundleIDs":"x"})", std::nullopt},
        {R"({"hosts":[1]})", std::nullopt},
        {R"(["a"])", std::nullopt},
        {R"("text")", std::nullopt},
        {R"(not json)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Payload::fromJson(c.json), c.payload) << c.json;

    const Payload payload{{"b1", "b2"}, {}, {"e1"}};
    EXPECT_EQ(payload.toJson(), R"({"bundleIDs":["b1","b2"],"extensionIDs":["e1"],"hosts":[]})");
    EXPECT_EQ(Payload::fromJson(payload.toJson()), payload);
}

TEST(VpnTorList, ApplyRemoteStoresOnlyValidChangesAndPostsOnTheMainQueue)
{
    ListFixture f;
    f.list.applyRemote(R"({"hosts":["Mixed.VPN.Example"]})");
    EXPECT_EQ(f.posts, 0) << "the post is queued, not synchronous";
    deliverQueuedCalls();
    EXPECT_EQ(f.posts, 1);
    EXPECT_EQ(f.list.storedPayload(), (VpnTorList::Payload{{}, {"Mixed.VPN.Example"}, {}}));
    EXPECT_TRUE(f.list.allHosts().contains("mixed.vpn.example"));

    const struct {
        const char* label;
        QString text;
        int posts;
        VpnTorList::Payload stored;
    } steps[] = {
        {"same list", R"(  {"hosts":["Mixed.VPN.Example"],"bundleIDs":null} )", 1, {{}, {"Mixed.VPN.Example"}, {}}},
        {"undecodable", R"({"bundleIDs":"x"})", 1, {{}, {"Mixed.VPN.Example"}, {}}},
        {"two hosts", R"({"hosts":["a.example","b.example"]})", 2, {{}, {"a.example", "b.example"}, {}}},
        {"same hosts reordered", R"({"hosts":["b.example","a.example"]})", 3, {{}, {"b.example", "a.example"}, {}}},
        {"blank clears", " \n\t ", 4, {}},
        {"blank again", "", 4, {}},
    };
    for (const auto& s : steps) {
        f.apply(s.text);
        EXPECT_EQ(f.posts, s.posts) << s.label;
        EXPECT_EQ(f.list.storedPayload(), s.stored) << s.label;
    }
    EXPECT_TRUE(f.defaults().data("vpn_tor_remote_list").has_value());

    f.defaults().set("vpn_tor_remote_list", QByteArray("{broken"));
    EXPECT_EQ(f.list.storedPayload(), VpnTorList::Payload());
}

TEST(VpnTorList, RuleMergesBothListsSortedAndDropsExemptApplicationsWithTheirHelpers)
{
    ListFixture f;
    f.apply(R"({"bundleIDs":["com.nordvpn.NordVPN","zz.remote.vpn"],"hosts":["NordVPN.com","Remote.Example"]})");

    const QStringList bundleIDs = f.list.allBundleIDs();
    EXPECT_EQ(bundleIDs.size(), 95) << "a remote identifier equal to a built-in one counts once";
    EXPECT_TRUE(std::is_sorted(bundleIDs.begin(), bundleIDs.end()));
    EXPECT_EQ(bundleIDs.first(), "96HLSU34RN.com.privax.osx.provpn.helper") << "code-point order: digits, capitals";
    const QStringList hosts = f.list.allHosts();
    EXPECT_EQ(hosts.size(), 34);
    EXPECT_TRUE(std::is_sorted(hosts.begin(), hosts.end()));
    EXPECT_TRUE(hosts.contains("remote.example"));

    f.preferences.setUserVpnAllowedApps({"com.nordvpn.macos", "org.tor"});
    AppBlockRule rule = f.list.rule();
    EXPECT_EQ(rule.id, "group_block_vpn_tor");
    EXPECT_FALSE(rule.bundleIDs.contains("com.nordvpn.macos"));
    EXPECT_FALSE(rule.bundleIDs.contains("com.nordvpn.macos.NordVPNLauncher"));
    EXPECT_TRUE(rule.bundleIDs.contains("com.nordvpn.NordVPN"));
    EXPECT_TRUE(rule.bundleIDs.contains("org.torproject.orbot")) << "a mere prefix is no parent";
    EXPECT_EQ(rule.bundleIDs.size(), 93);
    EXPECT_EQ(rule.hosts, hosts) << "exempting an application never unblocks a provider's site";
    EXPECT_TRUE(rule.hosts.contains("nordvpn.com"));
}

TEST(VpnTunnels, ListingLinesParseIntoTunnelsByTheirStatusWord)
{
    const QString output = "Available network connection services in the current set (*=enabled):\n"
                           "* (Connected)      " + idA + " VPN (com.nordvpn.macos.ext) \"Nord\" [VPN:com.nordvpn]\n"
                           "\n"
                           "* (Disconnected)   " + idB + " VPN (com.a) \"A\" [VPN:com.a]\n"
                           "* (Invalid)        " + idC + " VPN (com.b) \"B\" [VPN:com.b]\n"
                           "  (Connecting)     " + idD + " PPP (com.c) \"C\"\n"
                           "* (Connected)      not-an-identifier VPN (com.d) \"D\"\n"
                           "garbage\n";
    EXPECT_EQ(VpnTunnels::listTunnels(output), (QList<VpnTunnels::Tunnel>{
                                                   {idA, "com.nordvpn.macos.ext", true},
                                                   {idB, "com.a", false},
                                                   {idC, "com.b", false},
                                                   {idD, "com.c", true},
                                               }));
    EXPECT_TRUE(VpnTunnels::listTunnels({}).isEmpty());
}

TEST(VpnTunnels, StopsConnectedTunnelsOfBlockedApplicationsAndTheirExtensions)
{
    TestPlatform t;
    SimulatedScutil& scutil = t->scutil();
    scutil.addConfiguration({idA, "Nord", "com.nordvpn.macos.extension", "Connected"});
    scutil.addConfiguration({idB, "Nord off", "com.nordvpn.macos", "Disconnected"});
    scutil.addConfiguration({idC, "Similar name", "com.nordvpn.macosx", "Connected"});
    scutil.addConfiguration({idD, "Tor", "org.torproject.torbrowser", "Reasserting"});
    {
        VpnTunnels tunnels(t->processRunner());
        tunnels.stopTunnels({"com.nordvpn.macos", "org.torproject.torbrowser"});
        EXPECT_EQ(scutil.stopped(), QStringList({idA, idD}));
    }

    // The same through the background entry: the stop has finished once the object is gone.
    RecordingRunner runner(&scutil);
    {
        VpnTunnels tunnels(runner);
        tunnels.stopBlockedVpnTunnels({});
        tunnels.stopBlockedVpnTunnels({"com.nordvpn.macosx"});
    }
    EXPECT_EQ(runner.calls(), (QList<QStringList>{{"/usr/sbin/scutil", "--nc", "list"},
                                                  {"/usr/sbin/scutil", "--nc", "stop", idC}}))
        << "an empty set launches nothing";
}

TEST(VpnTunnels, AToolThatCannotBeLaunchedListsNothingAndStopsNothing)
{
    RecordingRunner runner(nullptr);
    VpnTunnels tunnels(runner);
    EXPECT_EQ(tunnels.runScutil({"--nc", "list"}), QString());
    tunnels.stopTunnels({"com.a"});
    EXPECT_EQ(runner.calls().size(), 2);
    EXPECT_EQ(runner.calls().last(), QStringList({"/usr/sbin/scutil", "--nc", "list"}));
}
