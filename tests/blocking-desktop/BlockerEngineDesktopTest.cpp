// The blocking engine over the real workspace of an X desktop of its own (Xvfb and openbox): real
// programs, their launches and exits awaited with a deadline, the engine's timers on the manual clock.
#include "blocking/EngineTestSupport.h"

#include "platform/X11Workspace.h"

#include "support/DesktopPrograms.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct DesktopEngine {
    DesktopPrograms programs;
    platform::X11Workspace* workspace = nullptr;
    EngineFixture f{DeviceRole::personal, true, [this](platform::NotificationCenter& center, const platform::Clock& clock) {
                        auto real = std::make_unique<platform::X11Workspace>(platform::X11Connection::open(), center,
                                                                             clock, programs.workspaceOptions());
                        workspace = real.get();
                        platform::Platform::Desktop desktop;
                        desktop.workspace = std::move(real);
                        return desktop;
                    }};

    std::optional<platform::RunningApplication> running(qint64 pid)
    {
        const auto app = workspace->application(pid);
        return app && !app->isTerminated ? app : std::nullopt;
    }
};

} // namespace

TEST(BlockerEngineOnADesktop, ABlockedProgramThatIgnoresTerminateIsForceEndedAndAnUnblockedOneRunsOn)
{
    DesktopEngine d;
    ASSERT_TRUE(d.workspace);
    ASSERT_FALSE(d.f.t->isDesktopSimulated());
    d.f.storeSessions({d.f.appSession("focus", {"stubborn"})});
    d.f.engine->start();

    QProcess& xterm = d.programs.start("xterm");
    const qint64 xtermPid = xterm.processId();
    QProcess& stubborn = d.programs.start(d.programs.stubbornScript());
    const qint64 stubbornPid = stubborn.processId();

    // Seen in /proc, the engine covers it and asks it to quit; it ignores the request.
    ASSERT_TRUE(eventually([&] { return d.running(stubbornPid).has_value(); }, 10s));
    ASSERT_TRUE(eventually([&] { return !d.f.shield.shown.isEmpty(); }, 10s));
    EXPECT_TRUE(d.f.shield.shown.first().forApp);
    EXPECT_EQ(d.running(stubbornPid)->bundleIdentifier, QStringLiteral("stubborn"));
    EXPECT_EQ(stubborn.state(), QProcess::Running);
    ASSERT_TRUE(eventually([&] { return d.running(xtermPid).has_value(); }, 10s));

    // After the engine's delay it is ended for good.
    d.f.t.clock().advance(BlockerEngine::forceTerminateDelay);
    ASSERT_TRUE(eventually([&] { return stubborn.state() == QProcess::NotRunning; }, 10s));
    EXPECT_EQ(stubborn.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(eventually([&] { return !d.running(stubbornPid); }, 10s));

    // The unblocked terminal was left alone.
    EXPECT_EQ(xterm.state(), QProcess::Running);
    EXPECT_TRUE(d.running(xtermPid));
    EXPECT_EQ(d.running(xtermPid)->bundleIdentifier, QStringLiteral("xterm"));
}

// A program without an entry, started from a terminal, is listed for the pickers under the identifier
// the workspace gives it, and a block of that identifier ends it while the terminal runs on.
TEST(BlockerEngineOnADesktop, AProgramWithoutAnEntryIsListedAndItsBlockEndsIt)
{
    DesktopEngine d;
    ASSERT_TRUE(d.workspace);
    InstalledApps& installed = d.f.services->installedApps;
    const QList<MacInstalledApp> before = installed.all();

    // The terminal's shell runs on after the program, as at a prompt.
    QProcess& terminal = d.programs.start("xterm", {"-e", "sh", "-c", "xlogo; exec sleep 60"});
    const qint64 terminalPid = terminal.processId();
    std::optional<MacInstalledApp> listed;
    ASSERT_TRUE(eventually([&] {
        for (const MacInstalledApp& app : installed.all())
            if (!before.contains(app) && app.name == QStringLiteral("XLogo"))
                listed = app;
        return listed.has_value();
    }, 10s));
    EXPECT_EQ(std::count_if(installed.all().cbegin(), installed.all().cend(),
                            [](const MacInstalledApp& app) { return app.name == QStringLiteral("XLogo"); }),
              1);
    qint64 logoPid = 0;
    for (const platform::RunningApplication& app : d.workspace->runningApplications())
        if (app.bundleIdentifier == listed->bundleID)
            logoPid = app.processIdentifier;
    ASSERT_NE(logoPid, 0);
    d.programs.endAtTeardown(logoPid);

    d.f.storeSessions({d.f.appSession("focus", {listed->bundleID})});
    d.f.engine->start();
    ASSERT_TRUE(eventually([&] { return !d.f.shield.shown.isEmpty(); }, 10s));
    ASSERT_TRUE(eventually([&] { return !d.running(logoPid); }, 10s));
    EXPECT_TRUE(d.running(terminalPid));
    EXPECT_EQ(terminal.state(), QProcess::Running);
}
