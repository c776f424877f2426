#include "platform/X11Workspace.h"

#include "support/DesktopPrograms.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>

using namespace platform;
namespace wn = platform::workspace_notification;
using namespace std::chrono_literals;

namespace {

class X11WorkspaceTest : public ::testing::Test {
protected:
    X11WorkspaceTest()
    {
        m_recorder = m_center.addObserver(QString(), [this](const Notification& n) {
            events << qMakePair(n.name, n.userInfo.value(QString::fromLatin1(wn::applicationKey)).toLongLong());
        });
    }

    X11Workspace& workspace()
    {
        if (!m_workspace) {
            auto connection = X11Connection::open();
            EXPECT_TRUE(connection);
            m_workspace = std::make_unique<X11Workspace>(std::move(connection), m_center, m_clock,
                                                         programs.workspaceOptions());
        }
        return *m_workspace;
    }

    // The running application of `bundleIdentifier` on this display other than `except`, once one shows up.
    std::optional<RunningApplication> awaitRunning(const QString& bundleIdentifier, qint64 except = 0,
                                                   std::chrono::milliseconds limit = 10s)
    {
        std::optional<RunningApplication> found;
        eventually(
            [&] {
                for (const RunningApplication& app : workspace().runningApplications())
                    if (app.bundleIdentifier == bundleIdentifier && app.processIdentifier != except &&
                        DesktopPrograms::onThisDisplay(app.processIdentifier))
                        found = app;
                return found.has_value();
            },
            limit);
        return found;
    }

    bool posted(const char* name, qint64 pid) const { return events.contains(qMakePair(QString::fromLatin1(name), pid)); }
    bool awaitPosted(const char* name, qint64 pid)
    {
        return eventually([&] { return posted(name, pid); }, 10s);
    }
    bool awaitEnded(qint64 pid)
    {
        return eventually([&] { return workspace().application(pid) && workspace().application(pid)->isTerminated; }, 10s);
    }

    DesktopPrograms programs;
    NotificationCenter m_center;
    ManualClock m_clock;
    QList<QPair<QString, qint64>> events;

private:
    ObserverToken m_recorder;
    std::unique_ptr<X11Workspace> m_workspace;
};

// The client window (_NET_CLIENT_LIST) whose WM_CLASS instance is `instance`, or nothing: a window of
// a program that does not name its process.
std::optional<quint32> clientWindowNamed(const QByteArray& instance)
{
    const auto x = X11Connection::open();
    if (!x)
        return std::nullopt;
    xcb_ewmh_connection_t* ewmh = x->ewmh();
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(ewmh, xcb_ewmh_get_client_list(ewmh, x->screenNumber()), &list, nullptr))
        return std::nullopt;
    std::optional<quint32> found;
    for (uint32_t i = 0; i < list.windows_len && !found; ++i) {
        xcb_icccm_get_wm_class_reply_t wmClass;
        if (xcb_icccm_get_wm_class_reply(x->xcb(), xcb_icccm_get_wm_class(x->xcb(), list.windows[i]), &wmClass,
                                         nullptr)) {
            if (instance == wmClass.instance_name)
                found = list.windows[i];
            xcb_icccm_get_wm_class_reply_wipe(&wmClass);
        }
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
}

} // namespace

TEST_F(X11WorkspaceTest, AProgramOpenedFromItsEntryRunsUnderItsIdAndNameAndComesToTheFront)
{
    // This process is the application itself.
    const auto own = workspace().application(::getpid());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->bundleIdentifier, QStringLiteral("com.quorle.veskruzav.mac"));
    EXPECT_EQ(own->localizedName, QStringLiteral("Vesk Redav"));

    EXPECT_EQ(workspace().urlForApplication("xterm"), programs.entryPath("xterm"));
    EXPECT_TRUE(workspace().openApplication(programs.entryPath("xterm"), true));
    const auto xterm = awaitRunning("xterm");
    ASSERT_TRUE(xterm);
    programs.endAtTeardown(xterm->processIdentifier);
    EXPECT_EQ(xterm->localizedName, QStringLiteral("Test Terminal"));
    EXPECT_FALSE(xterm->isTerminated);
    EXPECT_TRUE(posted(wn::didLaunchApplication, xterm->processIdentifier));
    // Its launch date is its process's start, the same at every reading.
    EXPECT_TRUE(xterm->launchDate.isValid());
    EXPECT_LE(qAbs(xterm->launchDate.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // The window manager makes its window active.
    ASSERT_TRUE(awaitPosted(wn::didActivateApplication, xterm->processIdentifier));
    ASSERT_TRUE(workspace().frontmostApplication());
    EXPECT_EQ(workspace().frontmostApplication()->processIdentifier, xterm->processIdentifier);
    EXPECT_TRUE(workspace().application(xterm->processIdentifier)->isActive);
    EXPECT_EQ(workspace().application(xterm->processIdentifier)->launchDate, xterm->launchDate);
}

TEST_F(X11WorkspaceTest, EntriesThatCannotBeOpenedAndIdsInstalledLater)
{
    EXPECT_FALSE(workspace().openApplication(programs.folder() + "/missing.desktop", true));
    EXPECT_FALSE(workspace().openApplication(programs.writeFile("notes.txt", "not an entry\n"), true));
    EXPECT_FALSE(workspace().openApplication(
        programs.writeFile("link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n"), true));
    EXPECT_EQ(workspace().urlForApplication("nothing-here"), std::nullopt);

    // Installed after the workspace read the entries: found by its id, a folder's "/" written "-".
    const QString later = programs.addEntry("vendor/game", "Game", "xclock");
    EXPECT_EQ(workspace().urlForApplication("vendor-game"), later);
}

TEST_F(X11WorkspaceTest, AProgramStartedByTheUserIsSeenAndActivationMovesTheFront)
{
    workspace();
    QProcess& started = programs.start("xterm");
    const auto byUser = awaitRunning("xterm");
    ASSERT_TRUE(byUser);
    EXPECT_EQ(byUser->processIdentifier, started.processId());
    EXPECT_EQ(byUser->localizedName, QStringLiteral("Test Terminal"));
    EXPECT_TRUE(awaitPosted(wn::didLaunchApplication, byUser->processIdentifier));
    ASSERT_TRUE(awaitPosted(wn::didActivateApplication, byUser->processIdentifier));

    // A second one: an application instance of its own.
    QProcess& second = programs.start("xterm");
    const auto other = awaitRunning("xterm", byUser->processIdentifier);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->processIdentifier, second.processId());
    ASSERT_TRUE(eventually([&] { return workspace().frontmostApplication() &&
                                        workspace().frontmostApplication()->processIdentifier == other->processIdentifier; }, 10s));

    events.clear();
    EXPECT_TRUE(workspace().activate(byUser->processIdentifier));
    ASSERT_TRUE(awaitPosted(wn::didActivateApplication, byUser->processIdentifier));
    EXPECT_EQ(workspace().frontmostApplication()->processIdentifier, byUser->processIdentifier);
    EXPECT_FALSE(workspace().application(other->processIdentifier)->isActive);
}

TEST_F(X11WorkspaceTest, HideIconifiesItsWindowsAndActivateBringsThemBack)
{
    workspace();
    QProcess& started = programs.start("xterm");
    const auto xterm = awaitRunning("xterm");
    ASSERT_TRUE(xterm);
    const qint64 pid = started.processId();
    ASSERT_TRUE(eventually([&] { return !programs.windowsOf(pid).isEmpty(); }, 10s));

    // The window manager writes each window's state after it has handled the request, which on a busy
    // machine can come after the workspace has seen the change.
    const auto everyWindowIs = [&](quint32 state) {
        const QList<quint32> windows = programs.windowsOf(pid);
        return !windows.isEmpty()
               && std::all_of(windows.begin(), windows.end(), [&](quint32 window) { return programs.wmState(window) == state; });
    };
    EXPECT_TRUE(workspace().hide(pid));
    ASSERT_TRUE(eventually([&] { return workspace().application(pid)->isHidden; }, 10s));
    EXPECT_TRUE(eventually([&] { return everyWindowIs(XCB_ICCCM_WM_STATE_ICONIC); }, 10s));

    EXPECT_TRUE(workspace().activate(pid));
    ASSERT_TRUE(eventually([&] { return !workspace().application(pid)->isHidden && workspace().application(pid)->isActive; }, 10s));
    EXPECT_TRUE(eventually([&] { return everyWindowIs(XCB_ICCCM_WM_STATE_NORMAL); }, 10s));
}

TEST_F(X11WorkspaceTest, TerminateAndForceTerminateEndItAndPostItsTermination)
{
    workspace();
    QProcess& clock = programs.start("xclock");
    const qint64 clockPid = clock.processId();
    const auto xclock = awaitRunning("xclock");
    ASSERT_TRUE(xclock);
    EXPECT_EQ(xclock->processIdentifier, clockPid);
    EXPECT_EQ(xclock->localizedName, QStringLiteral("Test Clock"));
    EXPECT_TRUE(workspace().terminate(clockPid));
    ASSERT_TRUE(awaitEnded(clockPid));
    EXPECT_TRUE(posted(wn::didTerminateApplication, clockPid));
    EXPECT_FALSE(workspace().terminate(clockPid)); // ended: no longer running
    EXPECT_TRUE(eventually([&] { return clock.state() == QProcess::NotRunning; }));

    // A program without a window that ignores SIGTERM: found in /proc, ended only by SIGKILL.
    QProcess& stubborn = programs.start(programs.stubbornScript());
    const qint64 stubbornPid = stubborn.processId();
    const auto ignoring = awaitRunning("stubborn");
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->processIdentifier, stubbornPid);
    EXPECT_EQ(ignoring->localizedName, QStringLiteral("Stubborn"));
    EXPECT_TRUE(workspace().terminate(stubbornPid));
    EXPECT_EQ(stubborn.state(), QProcess::Running);
    EXPECT_FALSE(workspace().application(stubbornPid)->isTerminated);
    EXPECT_TRUE(workspace().forceTerminate(stubbornPid));
    ASSERT_TRUE(awaitEnded(stubbornPid));
    EXPECT_TRUE(posted(wn::didTerminateApplication, stubbornPid));
    EXPECT_EQ(workspace().application(stubbornPid)->bundleIdentifier, QStringLiteral("stubborn"));
    EXPECT_TRUE(eventually([&] { return stubborn.state() == QProcess::NotRunning; }));
}

TEST_F(X11WorkspaceTest, EntriesThatStartOneProgramAreToldApartByTheirOptions)
{
    // A web application's entry starts the browser's program with an option of its own; it sorts before
    // the browser's entry. Two more entries start the program with the same option.
    const QString script = programs.stubbornScript();
    programs.addEntry("a-web", "Mail", script + " --app-id=mail %U");
    programs.addEntry("b-twin", "Twin", script + " --twin");
    programs.addEntry("c-twin", "Twin Too", script + " --twin %f");
    workspace();
    const qint64 web = programs.start(script, {"--app-id=mail"}).processId();
    const qint64 plain = programs.start(script).processId();
    const qint64 twin = programs.start(script, {"--twin"}).processId();
    ASSERT_TRUE(eventually([&] {
        workspace().scanProcesses();
        return workspace().application(web) && workspace().application(plain);
    }));
    EXPECT_EQ(workspace().application(web)->bundleIdentifier, QStringLiteral("a-web"));
    EXPECT_EQ(workspace().application(plain)->bundleIdentifier, QStringLiteral("stubborn"));
    // Entries as specific as each other name none of them: the process stays part of its parent's
    // application (this program's own), not an application of either entry.
    EXPECT_EQ(workspace().application(twin), std::nullopt);
    for (const RunningApplication& app : workspace().runningApplications())
        EXPECT_FALSE(app.bundleIdentifier == QStringLiteral("b-twin") || app.bundleIdentifier == QStringLiteral("c-twin"))
            << app.processIdentifier;
}

TEST_F(X11WorkspaceTest, AProgramOfAnotherDisplayIsNotThisDesktops)
{
    workspace();
    // The same program, once with this desktop's display, once with another's (another login's desktop,
    // or another test's running beside this one), once with none (started from a console).
    const auto startWith = [&](const QByteArray& display) -> QProcess& {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (display.isEmpty())
            environment.remove("DISPLAY");
        else
            environment.insert("DISPLAY", QString::fromLatin1(display));
        auto& process = programs.start(programs.stubbornScript(), {}, environment);
        return process;
    };
    const qint64 other = startWith(":987").processId();
    const qint64 same = startWith(qgetenv("DISPLAY") + ".0").processId();
    const qint64 console = startWith({}).processId();
    workspace().scanProcesses();
    ASSERT_TRUE(eventually([&] {
        workspace().scanProcesses();
        return workspace().application(same) && workspace().application(console);
    }));
    EXPECT_EQ(workspace().application(same)->bundleIdentifier, QStringLiteral("stubborn"));
    EXPECT_EQ(workspace().application(other), std::nullopt);
    EXPECT_FALSE(workspace().forceTerminate(other));
}

TEST_F(X11WorkspaceTest, UnknownProcessesAndOtherUsersProcessesAreRefused)
{
    constexpr qint64 unknown = 999'999'999;
    EXPECT_FALSE(workspace().hide(unknown));
    EXPECT_FALSE(workspace().activate(unknown));
    EXPECT_FALSE(workspace().terminate(unknown));
    EXPECT_FALSE(workspace().forceTerminate(unknown));
    EXPECT_EQ(workspace().application(unknown), std::nullopt);
    EXPECT_FALSE(workspace().terminate(1));
    EXPECT_FALSE(workspace().forceTerminate(::getpid())); // never this process
    EXPECT_EQ(::kill(::getpid(), 0), 0);

    if (::getuid() != 0)
        GTEST_SKIP() << "making another user's process takes root";
    // A program of an installed entry, run by another user.
    programs.addEntry("nap", "Nap", "sleep");
    workspace().reloadEntries();
    QProcess& foreign = programs.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sleep", "300"});
    ASSERT_TRUE(eventually([&] { return programs.commOf(foreign.processId()) == "sleep"; }));
    workspace().scanProcesses();
    EXPECT_EQ(workspace().application(foreign.processId()), std::nullopt);
    EXPECT_FALSE(workspace().terminate(foreign.processId()));
    EXPECT_FALSE(workspace().forceTerminate(foreign.processId()));
    EXPECT_EQ(foreign.state(), QProcess::Running);
    EXPECT_EQ(::kill(pid_t(foreign.processId()), 0), 0);
}

TEST_F(X11WorkspaceTest, WhatRunsAlreadyIsListedWithoutBeingAnnouncedAsLaunched)
{
    QProcess& started = programs.start("xterm");
    const qint64 pid = started.processId();
    ASSERT_TRUE(eventually([&] { return !programs.windowsOf(pid).isEmpty(); }, 10s));

    const auto xterm = workspace().application(pid);
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->bundleIdentifier, QStringLiteral("xterm"));
    EXPECT_FALSE(xterm->isTerminated);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(X11WorkspaceTest, AWindowWhoseClassAnEntryNamesMakesItsProcessThatApplication)
{
    // A launcher starts the program of another entry, known only by its window's class; the program
    // is first seen without a window, as part of the launcher.
    programs.addEntry("game", "Game", "/opt/game/run", "StartupWMClass=VeskGame\n");
    const QString launcher = programs.writeScript("launcher", "sh -c 'sleep 5; exec xclock -name VeskGame' &\nwait\n");
    programs.addEntry("launcher", "Launcher", launcher);
    workspace();
    QProcess& started = programs.start(launcher);
    const qint64 launcherPid = started.processId();
    const auto launched = awaitRunning("launcher");
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->processIdentifier, launcherPid);

    const auto game = awaitRunning("game", 0, 20s);
    ASSERT_TRUE(game);
    programs.endAtTeardown(game->processIdentifier);
    EXPECT_NE(game->processIdentifier, launcherPid);
    EXPECT_EQ(game->localizedName, QStringLiteral("Game"));
    EXPECT_EQ(DesktopPrograms::commOf(game->processIdentifier), QStringLiteral("xclock"));
    EXPECT_TRUE(posted(wn::didLaunchApplication, game->processIdentifier));
    EXPECT_EQ(workspace().application(launcherPid)->bundleIdentifier, QStringLiteral("launcher"));
    EXPECT_FALSE(workspace().application(launcherPid)->isTerminated);
}

TEST_F(X11WorkspaceTest, AnEntryInstalledWhileItRunsIsFollowed)
{
    workspace();
    const QString program = programs.writeScript("later", "while :; do sleep 1; done\n");
    // Running before its entry exists, started apart from any application (its parent is not this
    // program): seen, but as no application.
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached(program, {}, QString(), &pid));
    programs.endAtTeardown(pid);
    for (int look = 0; look < 2; ++look)
        workspace().scanProcesses();
    EXPECT_EQ(workspace().application(pid), std::nullopt);
    programs.addEntry("later", "Installed Later", program);
    const auto later = awaitRunning("later");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->processIdentifier, pid);
    EXPECT_EQ(later->localizedName, QStringLiteral("Installed Later"));
}

// A program whose window no entry names is an application of its own under the program identifier of
// its window's class, whether it was started apart from any application or from a terminal (where it
// stands apart from the terminal, which runs on as itself).
TEST_F(X11WorkspaceTest, AWindowWithoutAnEntryIsAProgramOfItsOwnAlsoWhenATerminalStartedIt)
{
    workspace();
    qint64 alone = 0;
    ASSERT_TRUE(QProcess::startDetached("xlogo", {}, QString(), &alone));
    programs.endAtTeardown(alone);
    const auto logo = awaitRunning(programIdentifier("XLogo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->processIdentifier, alone);
    EXPECT_EQ(logo->localizedName, QStringLiteral("XLogo"));
    EXPECT_TRUE(awaitPosted(wn::didLaunchApplication, alone));

    // The terminal's shell runs on after the program, as at a prompt.
    QProcess& terminal = programs.start("xterm", {"-e", "sh", "-c", "xeyes; exec sleep 60"});
    const auto xterm = awaitRunning("xterm");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->processIdentifier, terminal.processId());
    const auto eyes = awaitRunning(programIdentifier("XEyes"));
    ASSERT_TRUE(eyes);
    EXPECT_NE(eyes->processIdentifier, terminal.processId());
    EXPECT_EQ(DesktopPrograms::commOf(eyes->processIdentifier), QStringLiteral("xeyes"));
    EXPECT_TRUE(awaitPosted(wn::didLaunchApplication, eyes->processIdentifier));
    ASSERT_TRUE(workspace().application(terminal.processId()));
    EXPECT_EQ(workspace().application(terminal.processId())->bundleIdentifier, QStringLiteral("xterm"));

    // Ending the program leaves the terminal running.
    EXPECT_TRUE(workspace().terminate(eyes->processIdentifier));
    ASSERT_TRUE(awaitEnded(eyes->processIdentifier));
    const auto stillThere = workspace().application(terminal.processId());
    ASSERT_TRUE(stillThere);
    EXPECT_FALSE(stillThere->isTerminated);
    EXPECT_EQ(terminal.state(), QProcess::Running);
}

// What a launcher starts stays the launcher's application when the launcher's entry is no terminal's,
// also when it opens a window of a class that no entry names (a game started by its launcher): hiding
// the launcher hides the game's window too, and ending the launcher ends the game, so that a blocked
// or limited launcher keeps its game.
TEST_F(X11WorkspaceTest, AWindowALauncherThatIsNoTerminalStartsStaysTheLaunchers)
{
    programs.addEntry("launcher", "Game Launcher", "xterm -class VeskLauncher", "StartupWMClass=VeskLauncher\n");
    workspace();
    const QString gamePid = programs.writeFile("game.pid", {});
    QProcess& launcher = programs.start(
        "xterm", {"-class", "VeskLauncher", "-e", "sh", "-c", "xeyes -name VeskGame & echo $! > \"$0\"; wait", gamePid});
    const auto launched = awaitRunning("launcher");
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->processIdentifier, launcher.processId());
    qint64 game = 0;
    std::optional<quint32> gameWindow;
    ASSERT_TRUE(eventually(
        [&] {
            QFile file(gamePid);
            game = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
            gameWindow = clientWindowNamed("VeskGame");
            return game > 0 && gameWindow.has_value();
        },
        10s));
    programs.endAtTeardown(game);

    // The workspace has read the game's window as the launcher's once hiding the launcher iconifies it.
    ASSERT_TRUE(eventually(
        [&] {
            workspace().hide(launcher.processId());
            return programs.wmState(*gameWindow) == XCB_ICCCM_WM_STATE_ICONIC;
        },
        10s));
    // The game is no application of its own.
    for (const RunningApplication& app : workspace().runningApplications())
        EXPECT_NE(app.bundleIdentifier, programIdentifier("XEyes"));
    EXPECT_EQ(workspace().application(game), std::nullopt);
    EXPECT_FALSE(posted(wn::didLaunchApplication, game));
    ASSERT_TRUE(workspace().application(launcher.processId()));
    EXPECT_EQ(workspace().application(launcher.processId())->bundleIdentifier, QStringLiteral("launcher"));

    EXPECT_TRUE(workspace().terminate(launcher.processId()));
    ASSERT_TRUE(awaitEnded(launcher.processId()));
    EXPECT_TRUE(eventually([&] { return ::kill(pid_t(game), 0) != 0; }, 10s));
}
