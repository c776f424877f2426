/*
 * Takes one configuration through its whole life in the simulated DNS settings manager, and asks
 * the system name lookup for names whose answers are known. The fixture turns the manager's
 * callback operations into blocking calls by running the Qt event loop, and counts the change
 * notifications on the way. The steps of the first test build on each other: they expect the
 * stored state and the notification count that earlier steps left, so adding or moving a step
 * shifts what later ones must expect.
 */
#include "platform/DnsSettings.h"
#include "platform/NameLookup.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct DnsFixture {
    // Runs one operation and waits for its completion.
    std::optional<DnsSettingsError> run(void (SimulatedDnsSettingsManager::*operation)(DnsSettingsManager::Completion))
    {
        bool done = false;
        std::optional<DnsSettingsError> result;
        (manager.*operation)([&](std::optional<DnsSettingsError> error) {
            done = true;
            result = std::move(error);
        });
        EXPECT_FALSE(done); // never within the call
        // The completion arrives through the event loop, so the loop has to be run here. It also
        // writes to the locals above by reference, so this function may not return before it has
        // run. An operation that never completes hangs the test instead of failing it.
        while (!done)
            QCoreApplication::processEvents();
        return result;
    }

    // Members are built in this order: the manager and the observer both need the center, and the
    // observer's callback increments the counter.
    NotificationCenter center;
    SimulatedDnsSettingsManager manager{center};
    int changes = 0;
    ObserverToken observer = center.addObserver(DnsSettingsManager::configurationDidChangeNotification,
                                                [this](const Notification&) { ++changes; });
};

const DnsOverHttpsSettings doh{{}, QUrl("https://strong.example/dns-query")};

} // namespace

TEST(SimulatedDnsSettingsManager, InstallEnableChangeAndRemove)
{
    DnsFixture f;
    EXPECT_EQ(f.run(&SimulatedDnsSettingsManager::loadFromPreferences), std::nullopt);
    EXPECT_EQ(f.manager.dnsSettings(), std::nullopt);
    EXPECT_FALSE(f.manager.isEnabled());

    // Saving without settings is refused.
    const auto invalid = f.run(&SimulatedDnsSettingsManager::saveToPreferences);
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->domain, dnsSettingsErrors::managerDomain);
    EXPECT_EQ(invalid->code, dnsSettingsErrors::configurationInvalid);

    // A new configuration starts disabled; only the user enables it.
    f.manager.setDnsSettings(doh);
    EXPECT_EQ(f.run(&SimulatedDnsSettingsManager::saveToPreferences), std::nullopt);
    // One in total: neither the load nor the refused save before it posted a change.
    EXPECT_EQ(f.changes, 1);
    ASSERT_TRUE(f.manager.stored());
    EXPECT_FALSE(f.manager.stored()->enabled);
    EXPECT_TRUE(f.manager.setEnabledByUser(true));
    EXPECT_EQ(f.changes, 2);
    EXPECT_FALSE(f.manager.isEnabled()); // as of the last load
    f.run(&SimulatedDnsSettingsManager::loadFromPreferences);
    EXPECT_TRUE(f.manager.isEnabled());

    // Saving the same configuration again answers "unchanged"; a change keeps the enabled flag.
    const auto unchanged = f.run(&SimulatedDnsSettingsManager::saveToPreferences);
    EXPECT_EQ(unchanged, dnsSettingsErrors::unchanged());
    EXPECT_EQ(unchanged->domain, "NEConfigurationErrorDomain");
    EXPECT_EQ(unchanged->code, 9);
    // Still two, so a save that answers "unchanged" posts no notification.
    EXPECT_EQ(f.changes, 2);
    f.manager.setOnDemandRules({DnsOnDemandRule{OnDemandRuleAction::disconnect}});
    EXPECT_EQ(f.run(&SimulatedDnsSettingsManager::saveToPreferences), std::nullopt);
    EXPECT_TRUE(f.manager.stored()->enabled);
    EXPECT_EQ(f.manager.stored()->onDemandRules.size(), 1);

    // Someone edits the stored configuration: the next load sees it.
    SimulatedDnsSettingsManager::Stored edited = *f.manager.stored();
    // This is a copy; the store keeps its rules until setStored.
    edited.onDemandRules.clear();
    f.manager.setStored(edited);
    f.run(&SimulatedDnsSettingsManager::loadFromPreferences);
    EXPECT_TRUE(f.manager.onDemandRules().isEmpty());

    // An injected failure changes nothing and is used once.
    f.manager.failNext(SimulatedDnsSettingsManager::Operation::remove, dnsSettingsErrors::invalid("nope"));
    EXPECT_TRUE(f.run(&SimulatedDnsSettingsManager::removeFromPreferences));
    EXPECT_TRUE(f.manager.stored());
    EXPECT_EQ(f.run(&SimulatedDnsSettingsManager::removeFromPreferences), std::nullopt);
    EXPECT_FALSE(f.manager.stored());
    EXPECT_FALSE(f.manager.setEnabledByUser(true));
    EXPECT_EQ(f.manager.dnsSettings(), std::nullopt);
    // The attempt that failed counts too: one failed, one succeeded.
    EXPECT_EQ(f.manager.callCount(SimulatedDnsSettingsManager::Operation::remove), 2);
}

TEST(SystemNameLookup, ResolvesThroughTheSystem)
{
    SystemNameLookup lookup;
    const QSet<QString> local = lookup.resolveAddresses("localhost");
    EXPECT_TRUE(local.contains("127.0.0.1") || local.contains("::1")) << local.values().join(',').toStdString();
    EXPECT_EQ(lookup.resolveAddresses("127.0.0.1"), QSet<QString>{"127.0.0.1"});
    // The top-level domain .invalid is reserved, so no real host can have this name.
    EXPECT_TRUE(lookup.resolveAddresses("no-such-host.invalid").isEmpty());
    EXPECT_TRUE(lookup.resolveAddresses("").isEmpty());
}
