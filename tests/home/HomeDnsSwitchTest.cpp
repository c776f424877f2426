#include "home/HomeDnsSwitch.h"

#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "safe-internet/ResolverStore.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using platform::SimulatedDnsSettingsManager;
using Operation = SimulatedDnsSettingsManager::Operation;

const QUrl fallback(QStringLiteral("https://family.fallback.example/dns-query"));

// The switch over a test platform, with the presets stored and the screen's hooks counted.
struct DnsWorld {
    TestPlatform t;
    SimulatedDnsSettingsManager& manager = t->simulatedDnsSettingsManager();
    ResolverStore store{t->standardDefaults(), t.clock()};
    int askedForLevel = 0;
    int closedChoice = 0;
    int tutorials = 0;
    int returnedHome = 0;
    std::unique_ptr<HomeDnsSwitch> dns;

    DnsWorld()
    {
        store.seedPresets();
        HomeDnsSwitch::Hooks hooks;
        hooks.askForLevel = [this] { ++askedForLevel; };
        hooks.closeLevelChoice = [this] { ++closedChoice; };
        hooks.showActivationTutorial = [this] { ++tutorials; };
        hooks.returnHome = [this] { ++returnedHome; };
        dns = std::make_unique<HomeDnsSwitch>(
            HomeDnsSwitch::Services{&manager, &t->standardDefaults(), &t.clock(), &t->analytics(), fallback}, std::move(hooks));
    }

    Resolver preset(ProtectionLevel level) const
    {
        for (const Resolver& resolver : store.servers()) {
            if (resolver.level == level)
                return resolver;
        }
        return {};
    }
    // The manager's completions are queued: let them (and what they start) run.
    static void settle()
    {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }
    void load()
    {
        dns->loadDNSStatus();
        settle();
    }
    QStringList events()
    {
        QStringList names;
        for (const auto& event : t->analytics().events())
            names << event.name;
        return names;
    }
    void enableByUser(bool enabled)
    {
        ASSERT_TRUE(manager.setEnabledByUser(enabled));
        settle();
        load();
    }
};

} // namespace

// The main road: a level chosen while nothing is enabled goes to the tutorial; the user enabling it in
// the settings records the event, returns home and, half a second later, congratulates.
TEST(HomeDnsSwitch, StrongWhileDisabledThenEnabledInSettings)
{
    DnsWorld w;
    w.load();
    EXPECT_TRUE(w.dns->hasLoadedDNSStatus());
    EXPECT_FALSE(w.dns->isEnabled());

    w.dns->selectProtectionLevel(ProtectionLevel::strong);
    EXPECT_TRUE(w.dns->isSavingDNS());
    EXPECT_EQ(w.closedChoice, 1);
    EXPECT_EQ(w.tutorials, 1);
    DnsWorld::settle();
    EXPECT_FALSE(w.dns->isSavingDNS());
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
    EXPECT_EQ(w.dns->selectedProtection(), ProtectionLevel::strong);
    ASSERT_TRUE(w.manager.stored().has_value());
    EXPECT_EQ(w.manager.stored()->settings, w.preset(ProtectionLevel::strong).configuration.dnsSettings());
    ASSERT_FALSE(w.t->analytics().events().isEmpty());
    EXPECT_EQ(w.t->analytics().events().first(),
              (platform::RecordingAnalytics::Event{"home_dns_level_selected", {{"level", "strong"}}}));

    w.enableByUser(true);
    EXPECT_TRUE(w.dns->isEnabled());
    EXPECT_EQ(w.events().count("home_dns_enabled"), 1);
    EXPECT_EQ(w.returnedHome, 1);
    w.t.clock().advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(w.dns->showSafeInternetCongrats());
    w.t.clock().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(w.dns->showSafeInternetCongrats());

    // Switched off in the settings: the disabled event, no second congratulation.
    w.enableByUser(false);
    EXPECT_EQ(w.events().count("home_dns_disabled"), 1);
    EXPECT_EQ(w.returnedHome, 1);
}

// The first load finds the configuration enabled: no event (it was never seen disabled). A level
// chosen then installs without the tutorial; a level without a preset changes nothing.
TEST(HomeDnsSwitch, FirstLoadIsSilentAndEnabledChoiceSkipsTutorial)
{
    DnsWorld w;
    w.manager.setStored(SimulatedDnsSettingsManager::Stored{w.preset(ProtectionLevel::strong).configuration.dnsSettings(), {}, true});
    w.store.setUsedID(w.preset(ProtectionLevel::strong).id);
    DnsWorld::settle();
    w.load();
    EXPECT_TRUE(w.dns->isEnabled());
    EXPECT_TRUE(w.events().isEmpty());

    w.dns->selectProtectionLevel(ProtectionLevel::moderate);
    DnsWorld::settle();
    EXPECT_EQ(w.tutorials, 0);
    EXPECT_EQ(w.closedChoice, 1);
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::moderate).id);

    // No preset for the level: the choice stays open and nothing changes.
    const QUuid moderate = w.preset(ProtectionLevel::moderate).id;
    w.store.setServers({w.preset(ProtectionLevel::strong), w.preset(ProtectionLevel::moderate)});
    w.dns->selectProtectionLevel(ProtectionLevel::weak);
    DnsWorld::settle();
    EXPECT_EQ(w.closedChoice, 1);
    EXPECT_EQ(w.store.usedID(), moderate);
}

// "No Protection" clears the selection and removes the configuration, which reloads; with nothing
// loaded, nothing is removed and nothing reloads.
TEST(HomeDnsSwitch, NoneRemovesOnlyWhatIsLoaded)
{
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed);
        DnsWorld w;
        if (installed) {
            w.manager.setStored(SimulatedDnsSettingsManager::Stored{w.preset(ProtectionLevel::weak).configuration.dnsSettings(), {}, true});
            DnsWorld::settle();
        }
        w.load();
        w.store.setUsedID(w.preset(ProtectionLevel::weak).id);
        const int loads = w.manager.callCount(Operation::load);

        w.dns->selectProtectionLevel(ProtectionLevel::none);
        DnsWorld::settle();
        EXPECT_FALSE(w.store.usedID().has_value());
        EXPECT_EQ(w.dns->selectedProtection(), ProtectionLevel::none);
        EXPECT_EQ(w.closedChoice, 1);
        EXPECT_EQ(w.manager.callCount(Operation::remove), installed ? 1 : 0);
        EXPECT_EQ(w.manager.callCount(Operation::load), loads + (installed ? 1 : 0));
        EXPECT_FALSE(w.manager.stored().has_value());
        EXPECT_EQ(w.events().count("home_dns_disabled"), 0); // the selection was already gone
    }
}

// A refused removal (a lock holds Safe Internet on) leaves the selection naming the configuration that
// stays in force.
TEST(HomeDnsSwitch, RefusedRemovalKeepsTheSelection)
{
    DnsWorld w;
    w.manager.setStored(SimulatedDnsSettingsManager::Stored{w.preset(ProtectionLevel::weak).configuration.dnsSettings(), {}, true});
    w.store.setUsedID(w.preset(ProtectionLevel::weak).id);
    w.load();
    w.manager.failNext(Operation::remove, {QString::fromLatin1(platform::dnsSettingsErrors::managerDomain),
                                           platform::dnsSettingsErrors::configurationCannotBeRemoved, "locked"});
    w.dns->selectProtectionLevel(ProtectionLevel::none);
    DnsWorld::settle();
    EXPECT_TRUE(w.manager.stored().has_value());
    EXPECT_EQ(w.store.usedID(), std::optional(w.preset(ProtectionLevel::weak).id));
    EXPECT_EQ(w.dns->selectedProtection(), ProtectionLevel::weak);
    EXPECT_TRUE(w.dns->isEnabled());
}

// The configuration removed outside the application: with a selection the level is asked again (and the
// disabled event recorded); without one the state only resets.
TEST(HomeDnsSwitch, RemovedInSettings)
{
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        DnsWorld w;
        w.manager.setStored(SimulatedDnsSettingsManager::Stored{w.preset(ProtectionLevel::strong).configuration.dnsSettings(), {}, true});
        if (selected)
            w.store.setUsedID(w.preset(ProtectionLevel::strong).id);
        w.load();
        w.manager.setStored(std::nullopt);
        w.load();
        EXPECT_FALSE(w.dns->isEnabled());
        EXPECT_EQ(w.dns->selectedProtection(), ProtectionLevel::none);
        EXPECT_FALSE(w.store.usedID().has_value());
        EXPECT_EQ(w.askedForLevel, selected ? 1 : 0);
        EXPECT_EQ(w.events().count("home_dns_disabled"), selected ? 1 : 0);
    }
}

// A status load that lands while an install waits for its save sees no configuration yet: that is not
// a removal, and the earlier selection stays.
TEST(HomeDnsSwitch, LoadDuringSaveIsNotARemoval)
{
    DnsWorld w;
    w.store.setUsedID(w.preset(ProtectionLevel::weak).id);
    w.dns->loadDNSStatus();
    w.dns->installResolver(w.preset(ProtectionLevel::strong));
    DnsWorld::settle();
    EXPECT_EQ(w.askedForLevel, 0);
    EXPECT_TRUE(w.events().isEmpty());
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
}

// The selection names a resolver only once it is saved: the "unchanged" answer counts as saved (no log
// line, no reload); any other failure keeps the previous selection, logs and reloads.
TEST(HomeDnsSwitch, SaveOutcomes)
{
    const struct {
        const char* name;
        std::optional<platform::DnsSettingsError> error;
        bool selected;
        bool logged;
        int reloads;
    } cases[] = {
        {"saved", std::nullopt, true, false, 0},
        {"unchanged", platform::dnsSettingsErrors::unchanged(), true, false, 0},
        {"refused", platform::DnsSettingsError{"NEConfigurationErrorDomain", 5, "Permission denied"}, false, true, 1},
        {"other domain, code 9", platform::DnsSettingsError{"NEDNSSettingsManagerErrorDomain", 9, "Odd failure"}, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DnsWorld w;
        const QUuid previous = w.preset(ProtectionLevel::weak).id;
        w.manager.setStored(SimulatedDnsSettingsManager::Stored{w.preset(ProtectionLevel::weak).configuration.dnsSettings(), {}, false});
        w.store.setUsedID(previous);
        w.load();
        if (c.error)
            w.manager.failNext(Operation::save, *c.error);
        const int loads = w.manager.callCount(Operation::load);

        StdoutCapture out;
        w.dns->installResolver(w.preset(ProtectionLevel::strong));
        DnsWorld::settle();
        const QString printed = out.finish();

        EXPECT_FALSE(w.dns->isSavingDNS());
        EXPECT_EQ(w.store.usedID(), c.selected ? w.preset(ProtectionLevel::strong).id : previous);
        EXPECT_EQ(w.dns->selectedProtection(), c.selected ? ProtectionLevel::strong : ProtectionLevel::weak);
        EXPECT_EQ(printed.contains(logLevelRawValue(LogLevel::error) + " [VeskRuzav]"), c.logged) << printed.toStdString();
        if (c.error && c.logged) {
            EXPECT_TRUE(printed.contains(c.error->localizedDescription));
        }
        // The install's own load, and the reload after a failure.
        EXPECT_EQ(w.manager.callCount(Operation::load), loads + 1 + c.reloads);
    }
}

// A configuration of an older release (server addresses listed, not the fallback's) is replaced by the
// selected preset on the next load, and the line is printed once; the fallback's is left alone.
TEST(HomeDnsSwitch, LegacyConfigurationReplacedOnce)
{
    const struct {
        const char* name;
        std::optional<QUrl> serverURL;
        bool replaced;
    } cases[] = {
        {"old resolver", QUrl("https://old.resolver.example/dns-query"), true},
        {"no endpoint", std::nullopt, true},
        {"fallback", fallback, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DnsWorld w;
        const platform::DnsOverHttpsSettings legacy{{"1.1.1.3", "1.0.0.3"}, c.serverURL};
        w.manager.setStored(SimulatedDnsSettingsManager::Stored{legacy, {}, true});
        w.store.setUsedID(w.preset(ProtectionLevel::moderate).id);
        DnsWorld::settle();

        StdoutCapture out;
        w.load();
        DnsWorld::settle();
        w.load();
        const QString printed = out.finish();

        const QString line = QStringLiteral("old version of DNS servers detected with servers: [\"1.1.1.3\", \"1.0.0.3\"]");
        EXPECT_EQ(printed.count(line), c.replaced ? 1 : 0) << printed.toStdString();
        ASSERT_TRUE(w.manager.stored().has_value());
        EXPECT_EQ(w.manager.stored()->settings == w.preset(ProtectionLevel::moderate).configuration.dnsSettings(), c.replaced);
    }
}
