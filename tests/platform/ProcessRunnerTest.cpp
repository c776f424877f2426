/*
 * Tests running real and simulated tools through SystemProcessRunner, a simulated scutil that
 * holds VPN configurations, and network monitors driven by simulated changes. The scutil object is
 * shared between the runner's callback and the test, so a command sent through the runner can be
 * checked against the object's state afterwards.
 */
#include "platform/NetworkPathMonitor.h"
#include "platform/ProcessRunner.h"
#include "platform/SimulatedScutil.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemProcessRunner, PassesArgumentsAsAListWithoutAShell)
{
    SystemProcessRunner runner;
    // echo joins its arguments with single spaces, so the output shows that $(...), ; and *
    // arrived as plain text; a shell would have expanded or split them.
    const auto result = runner.run("/bin/echo", {"a b", "$(touch /tmp/never)", ";", "*"});
    ASSERT_TRUE(result.launched);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "a b $(touch /tmp/never) ; *\n");

    // A program that cannot be started is reported through launched, not through an exit code.
    const auto missing = runner.run("/nonexistent/tool", {});
    EXPECT_FALSE(missing.launched);
    EXPECT_TRUE(missing.standardOutput.isEmpty());
}

TEST(SimulatedScutil, ListsInTheSystemFormatAndStopsByIdentifier)
{
    auto scutil = std::make_shared<SimulatedScutil>();
    scutil->addConfiguration({"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "Proton VPN", "ch.protonvpn.mac", "Connected"});
    scutil->addConfiguration({"6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "Office", "com.example.office", "Disconnected"});
    SystemProcessRunner runner;
    // The lambda holds its own shared_ptr, so the simulated tool lives as long as the callback
    // does.
    runner.addSimulatedTool("/usr/sbin/scutil", [scutil](const QStringList& a) { return (*scutil)(a); });

    const QString listing = QString::fromUtf8(runner.run("/usr/sbin/scutil", {"--nc", "list"}).standardOutput);
    // The line shape the VPN guard parses: status in brackets, the id, a type, the owner in brackets.
    static const QRegularExpression line(QStringLiteral("\\((\\w+)\\)\\s+([0-9A-Fa-f-]{36})\\s+\\S+\\s+\\(([^)]+)\\)"));
    QStringList parsed;
    for (const QString& l : listing.split('\n', Qt::SkipEmptyParts)) {
        const auto m = line.match(l);
        if (m.hasMatch())
            parsed << m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(3);
    }
    EXPECT_EQ(parsed, (QStringList{"Connected 3F2504E0-4F89-11D3-9A0C-0305E82C3301 ch.protonvpn.mac",
                                   "Disconnected 6BA7B810-9DAD-11D1-80B4-00C04FD430C8 com.example.office"}));

    EXPECT_EQ(runner.run("/usr/sbin/scutil", {"--nc", "stop", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"}).exitCode, 0);
    EXPECT_EQ(scutil->configurations()[0].status, "Disconnected");
    EXPECT_EQ(runner.run("/usr/sbin/scutil", {"--nc", "stop", "nope"}).exitCode, 1);
    // The unknown identifier failed with exit code 1 but is still recorded as a stop request.
    EXPECT_EQ(scutil->stopped(), (QStringList{"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "nope"}));
}

TEST(NetworkPaths, MonitorsHearSimulatedChangesUntilCancelled)
{
    NetworkPaths paths(NetworkPaths::Source::simulated);
    int updates = 0;
    auto monitor = paths.createMonitor();
    monitor->start([&] { ++updates; });
    paths.simulateChange();
    paths.simulateChange();
    // Two changes came before the cancel and one comes after, so the count must stay at 2.
    monitor->cancel();
    paths.simulateChange();
    EXPECT_EQ(updates, 2);
    auto other = paths.createMonitor();
    other->start([&] { ++updates; });
    // Destroying a monitor without cancelling it must also end its updates.
    other.reset();
    paths.simulateChange();
    EXPECT_EQ(updates, 2);
}
