#include "app/TrialRun.h"
#include "app/VeskRuzavMacApp.h"
#include "blocking/BlockListManager.h"
#include "blocking/BlockingServices.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "atspi/FakeAtSpi.h"
#include "support/PrivateBus.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include "platform/AtSpiAccessibility.h"
#include "platform/MemoryKeychain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a script to its end, moving the manual clock half a second at a time while it is held (at most
// a minute), and returns what it printed.
QString runToEnd(VeskRuzavMacApp& app, const char* script, platform::ManualClock* clock = nullptr)
{
    const auto parsed = TrialRun::parse(QString::fromUtf8(script));
    if (!std::holds_alternative<QList<TrialRun::Step>>(parsed))
        return QStringLiteral("(the script does not parse)");
    TrialRun run(app, std::get<QList<TrialRun::Step>>(parsed));
    StdoutCapture capture;
    run.start();
    for (int i = 0; i < 120 && !run.isFinished(); ++i) {
        QCoreApplication::processEvents();
        if (clock && !run.isFinished())
            clock->advance(std::chrono::milliseconds(500));
    }
    QCoreApplication::processEvents();
    const QString output = capture.finish();
    return run.isFinished() ? output : output + QStringLiteral("(the script did not end)");
}

} // namespace

// With the desktop's own accessibility, "permission on" switches it on through the prompt and holds the
// script until the desktop answers: while the launcher on the session bus refuses it prompts again for
// 10 s and then says it could not; once the launcher answers (switched off) it switches it on
// and the application is trusted. "permission off" leaves the desktop's switch alone and says so. None of them
// touches a simulated accessibility, which is not there, and neither does a command that builds a
// simulated browser.
TEST(TrialDesktopCommands, PermissionDrivesTheDesktopsOwnAccessibilityThroughThePrompt)
{
    PrivateBus session;
    PrivateBus accessibilityBus;
    if (session.address.isEmpty() || accessibilityBus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";

    // The launcher owns its name from the start, so that the bus never starts the machine's own.
    FakeAtSpiLauncher launcher;
    ASSERT_TRUE(launcher.serveOn(session, QStringLiteral("trial-launcher"), accessibilityBus.address));
    launcher.setEnabled(false);
    launcher.setRefusing(true);

    QTemporaryDir root;
    auto clock = std::make_unique<platform::ManualClock>();
    platform::ManualClock* manual = clock.get();
    platform::Platform::Parts parts;
    parts.clock = std::move(clock);
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root.path());
    parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
    const QDBusConnection bus = session.connect(QStringLiteral("trial-session"));
    parts.accessibility = [bus](const platform::Clock& clock) -> std::unique_ptr<platform::Accessibility> {
        platform::AtSpiAccessibility::Options options;
        // Generous: every call is answered (a refusal at first), so none waits for its time-out.
        options.callTimeout = std::chrono::seconds(5);
        options.launcherTimeout = std::chrono::seconds(5);
        return std::make_unique<platform::AtSpiAccessibility>(bus, clock, options);
    };
    VeskRuzavMacApp app(std::make_unique<platform::Platform>(std::move(parts)));
    ASSERT_FALSE(app.platform().isAccessibilitySimulated());
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(app.accessibilityPermission().hasPermission());

    const QString never = runToEnd(app, "permission on\nend\n", manual);
    EXPECT_TRUE(never.contains("trial: line 1: the desktop's accessibility could not be switched on within 10 s"))
        << never.toStdString();
    EXPECT_TRUE(never.contains("Accessibility: not trusted")) << never.toStdString();
    EXPECT_FALSE(app.accessibilityPermission().hasPermission());

    launcher.setRefusing(false);
    const QString on = runToEnd(app, "permission on\nend\n", manual);
    EXPECT_TRUE(launcher.enabled());
    EXPECT_TRUE(app.accessibilityPermission().hasPermission());
    EXPECT_TRUE(on.contains("Accessibility: trusted")) << on.toStdString();
    EXPECT_FALSE(on.contains("could not")) << on.toStdString();

    const QString off = runToEnd(app, "permission off\nend\n");
    EXPECT_TRUE(launcher.enabled());
    EXPECT_TRUE(app.accessibilityPermission().hasPermission());
    EXPECT_TRUE(off.contains("trial: line 1: permission off leaves the desktop's accessibility as it is"))
        << off.toStdString();
    EXPECT_TRUE(off.contains("Accessibility: trusted")) << off.toStdString();

    // The simulated browser cannot be built in the desktop's accessibility: the run says so and goes on.
    const QString browser = runToEnd(app, "browser org.mozilla.firefox\nend\n");
    EXPECT_TRUE(browser.contains("trial: line 1: browser drives a simulated desktop")) << browser.toStdString();
}

// "block-sites" starts a websites session at once: the filter policy blocks its domain (cleaned as the
// editor cleans it) and the subdomains below it, and nothing else.
TEST(TrialDesktopCommands, BlockSitesStartsAWebsitesSessionThatTheFilterPolicyBlocks)
{
    QTemporaryDir root;
    VeskRuzavMacApp app(makeTestPlatform(root.path()));
    ASSERT_TRUE(app.start());
    const QString output = runToEnd(app, "sign-in\nblock-sites 30 WWW.Blocked.example\nend\n");
    const auto policy = app.blocking().blockListManager.currentFilterPolicy(true);
    ASSERT_TRUE(policy.has_value()) << output.toStdString();
    EXPECT_TRUE(policy->blockedIndex().contains(QStringLiteral("blocked.example")));
    EXPECT_TRUE(policy->blockedIndex().contains(QStringLiteral("news.blocked.example")));
    EXPECT_FALSE(policy->blockedIndex().contains(QStringLiteral("other.example")));
}
