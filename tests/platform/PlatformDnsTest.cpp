#include "platform/DaemonDnsSettings.h"
#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::SimulatedDnsConfigurationControl;
using SwitchRequest = SimulatedDnsConfigurationControl::Request;

void settleDns()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Tests and trial runs get the simulated configuration and its switch; a platform given the daemon's
// facilities (as the application's is) hands out those and has no simulated ones.
TEST(PlatformDns, SimulatedUnlessTheDaemonsAreGiven)
{
    TestPlatform t;
    EXPECT_TRUE(t->isDnsSimulated());
    EXPECT_EQ(&t->dnsSettingsManager(), &t->simulatedDnsSettingsManager());
    EXPECT_EQ(&t->dnsConfigurationControl(), &t->simulatedDnsConfigurationControl());

    QTemporaryDir root;
    const auto trial = platform::Platform::createForTrialRun(QStringLiteral("com.example.trial"), root.path());
    EXPECT_TRUE(trial->isDnsSimulated());
    // A trial run given a daemon's control socket asks that daemon, as the application asks the machine's.
    const auto daemonTrial = platform::Platform::createForTrialRun(QStringLiteral("com.example.trial"), root.path(),
                                                                   std::nullopt, false,
                                                                   root.filePath(QStringLiteral("run/dns.sock")));
    EXPECT_FALSE(daemonTrial->isDnsSimulated());
    EXPECT_NE(dynamic_cast<platform::DaemonDnsSettingsManager*>(&daemonTrial->dnsSettingsManager()), nullptr);
    EXPECT_NE(dynamic_cast<platform::DaemonDnsConfigurationControl*>(&daemonTrial->dnsConfigurationControl()), nullptr);

    platform::Platform::Parts parts;
    parts.clock = std::make_unique<platform::ManualClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()));
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root.filePath(QStringLiteral("app")));
    parts.mainBundleIdentifier = QStringLiteral("com.example.app");
    platform::DaemonDnsSettingsManager* daemon = nullptr;
    parts.dns = [&daemon, &root](platform::NotificationCenter& center, platform::Clock& clock) {
        auto manager = std::make_unique<platform::DaemonDnsSettingsManager>(
            center, clock, root.filePath(QStringLiteral("run/dns.sock")));
        daemon = manager.get();
        auto control = std::make_unique<platform::DaemonDnsConfigurationControl>(*manager);
        return platform::Platform::DnsFacilities{std::move(manager), std::move(control)};
    };
    platform::Platform real(std::move(parts));
    EXPECT_FALSE(real.isDnsSimulated());
    EXPECT_EQ(&real.dnsSettingsManager(), daemon);
}

// The simulated switch records every request; told to follow them it acts as the daemon does: it switches
// an installed configuration on and off, refuses with none installed, and refuses a switch-off until the
// longest lock has ended on the clock.
TEST(PlatformDns, TheSimulatedSwitchFollowsRequestsAsTheDaemonDoes)
{
    TestPlatform t;
    auto& manager = t->simulatedDnsSettingsManager();
    auto& control = t->simulatedDnsConfigurationControl();
    QList<std::optional<platform::DnsSettingsError>> answers;
    const auto answer = [&answers](std::optional<platform::DnsSettingsError> error) { answers << error; };

    control.setEnabledByUser(true, answer);
    EXPECT_TRUE(answers.isEmpty()) << "no answer within the call";
    settleDns();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].has_value()) << "recording only";

    control.setFollowsRequests(true);
    control.setEnabledByUser(true, answer);
    manager.setStored(platform::SimulatedDnsSettingsManager::Stored{platform::DnsOverHttpsSettings{}, {}, false});
    control.setEnabledByUser(true, answer);
    const QDateTime now = t.clock().now();
    control.holdLock(QStringLiteral("a"), now.addSecs(3600), platform::DnsFilterStrength::strong, answer);
    control.holdLock(QStringLiteral("a"), now.addSecs(60), platform::DnsFilterStrength::strong, answer);
    control.setEnabledByUser(false, answer);
    settleDns();
    ASSERT_EQ(answers.size(), 6);
    EXPECT_TRUE(answers[1].has_value()) << "nothing installed";
    EXPECT_FALSE(answers[2].has_value());
    EXPECT_TRUE(answers[5].has_value()) << "locked";
    EXPECT_TRUE(manager.stored()->enabled);
    EXPECT_EQ(control.lockedUntil(), now.addSecs(3600));

    t.clock().advance(std::chrono::hours(1));
    control.setEnabledByUser(false, answer);
    settleDns();
    EXPECT_FALSE(answers.last().has_value());
    EXPECT_FALSE(manager.stored()->enabled);
    EXPECT_EQ(control.requests().size(), 7);
    EXPECT_EQ(control.requests()[3], (SwitchRequest{SwitchRequest::Kind::lock, QStringLiteral("a"), now.addSecs(3600)}));
}
