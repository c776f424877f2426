#include "safe-internet/SafeInternetStatus.h"

#include "platform/Clock.h"
#include "platform/DnsSettings.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using State = SafeInternetStatus::State;
using Stored = platform::SimulatedDnsSettingsManager::Stored;

namespace {

class SafeInternetStatusTest : public ::testing::Test {
protected:
    SafeInternetStatusTest()
        : store(t->standardDefaults(), t.clock())
        , status(t.clock(), t->standardDefaults(), t->simulatedDnsSettingsManager(), t->defaultCenter())
        , policyToken(t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const auto&) { ++policyPosts; }))
    {
        store.setServers(resolverPresets());
        status.setPauseSource([this] { return paused; });
        status.setGuardEvaluation([this] { ++guardEvaluations; });
        status.setStatusReport([this](bool forced) { reports << forced; });
    }

    void select(ProtectionLevel level)
    {
        for (const Resolver& resolver : resolverPresets()) {
            if (resolver.level == level)
                store.setUsedID(resolver.id);
        }
    }

    void install(bool enabled)
    {
        t->simulatedDnsSettingsManager().setStored(
            Stored{platform::DnsOverHttpsSettings{{}, QUrl("https://strong.veskdns.quorle.com/dns-query")}, {}, enabled});
    }

    static void drain()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TestPlatform t;
    ResolverStore store;
    SafeInternetStatus status;
    bool paused = false;
    int guardEvaluations = 0;
    int policyPosts = 0;
    QList<bool> reports;
    platform::ObserverToken policyToken;
};

} // namespace

TEST_F(SafeInternetStatusTest, StateFromSelectionAndConfiguration)
{
    struct Case {
        const char* name;
        std::optional<ProtectionLevel> selection;
        std::optional<bool> installedEnabled; // none: nothing installed
        bool paused;
        State expected;
    };
    const Case cases[] = {
        {"no-protection resolver with enabled settings", ProtectionLevel::none, true, false, State::off},
        {"enabled settings without a selection", std::nullopt, true, false, State::off},
        {"selection without settings", ProtectionLevel::strong, std::nullopt, false, State::off},
        {"saved, not yet enabled", ProtectionLevel::strong, false, false, State::pendingSetup},
        {"enabled", ProtectionLevel::moderate, true, false, State::on},
        {"enabled, monitor paused", ProtectionLevel::weak, true, true, State::paused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.setUsedID(std::nullopt);
        if (c.selection)
            select(*c.selection);
        t->simulatedDnsSettingsManager().setStored(std::nullopt);
        if (c.installedEnabled)
            install(*c.installedEnabled);
        paused = c.paused;
        status.refresh();
        drain();
        EXPECT_EQ(status.state(), c.expected);
    }
}

TEST_F(SafeInternetStatusTest, AnnouncesOnlyFilteringChanges)
{
    select(ProtectionLevel::strong);
    install(false);
    status.start();
    drain();
    EXPECT_EQ(status.state(), State::pendingSetup);
    EXPECT_EQ(status.profileEnabled(), false);
    EXPECT_EQ(guardEvaluations, 1); // the first read always re-decides the guard
    EXPECT_EQ(policyPosts, 0);

    // The user enables it in System Settings: the change notification is enough.
    t->simulatedDnsSettingsManager().setEnabledByUser(true);
    drain();
    EXPECT_EQ(status.state(), State::on);
    EXPECT_EQ(guardEvaluations, 2);
    EXPECT_TRUE(t->standardDefaults().boolValue("safeInternet.profileOn"));
    EXPECT_EQ(policyPosts, 1);
    EXPECT_EQ(reports, QList<bool>{false});

    // A pause is not a filtering change.
    paused = true;
    status.refresh();
    drain();
    EXPECT_EQ(status.state(), State::paused);
    EXPECT_EQ(policyPosts, 1);

    // Off once, then the same outcome again does nothing more.
    store.setUsedID(std::nullopt);
    status.refresh();
    drain();
    EXPECT_EQ(status.state(), State::off);
    EXPECT_FALSE(t->standardDefaults().boolValue("safeInternet.profileOn"));
    t.clock().advance(30s);
    drain();
    EXPECT_EQ(policyPosts, 2);
    EXPECT_EQ(reports, (QList<bool>{false, false}));

    // A failed load counts as off and keeps the last enabled flag without re-deciding the guard.
    select(ProtectionLevel::strong);
    status.refresh();
    drain();
    ASSERT_EQ(status.state(), State::paused);
    t->simulatedDnsSettingsManager().failNext(platform::SimulatedDnsSettingsManager::Operation::load,
                                     platform::dnsSettingsErrors::invalid("no"));
    status.refresh();
    drain();
    EXPECT_EQ(status.state(), State::off);
    EXPECT_EQ(status.profileEnabled(), true);
    EXPECT_EQ(guardEvaluations, 2);
}
