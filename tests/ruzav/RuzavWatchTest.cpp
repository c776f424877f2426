#include "RuzavTestSupport.h"

#include "platform/Clock.h"
#include "support/HostileFiles.h"

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The removed application comes back from the stash on the third tick, through "<app>.restoring".
TEST(RuzavWatch, RestoresARemovedApplicationOnTheThirdTick)
{
    RuzavMachine m;
    m.guarded();
    ASSERT_TRUE(RuzavDaemon::removeTree(m.paths.defaultApp));
    m.ticks(2);
    EXPECT_FALSE(QFileInfo::exists(m.paths.defaultApp));
    m.ticks(1);
    EXPECT_EQ(markerOf(m.paths.defaultApp), "stash");
    EXPECT_TRUE(m.daemon->verifyCodeSignature(m.paths.defaultApp));
    EXPECT_FALSE(QFileInfo::exists(m.paths.defaultApp + ".restoring"));
    m.ticks(1);
    EXPECT_EQ(m.daemon->watchState().appMissingTicks, 0);
}

// A FIFO in place of the application's job record (a user who can write the registry can put one there)
// neither stalls the watcher nor stops the restore; the job counts as missing.
TEST(RuzavWatch, AFifoForTheJobRecordNeverStopsTheRestore)
{
    RuzavMachine m;
    m.guarded();
    const QString record = m.jobs.folder() + "/system/" + RuzavPaths::appJobLabel + ".plist";
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(makeFifo(record));
    ASSERT_TRUE(RuzavDaemon::removeTree(m.paths.defaultApp));
    EXPECT_TRUE(returnsPromptly([&] { m.ticks(3); }, {record}));
    EXPECT_EQ(markerOf(m.paths.defaultApp), "stash");
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 3);
}

// A tick that has run over its budget by the time the application is restored leaves the look at the
// job and the relaunch to the next tick, and says so.
TEST(RuzavWatch, ATickOverItsBudgetRestoresAndLeavesTheRestToTheNext)
{
    RuzavMachine m;
    m.guarded();
    m.console = platform::ConsoleUser{501, "maya"};
    ASSERT_TRUE(m.jobs.bootout(QStringLiteral("system/") + RuzavPaths::appJobLabel));
    ASSERT_TRUE(RuzavDaemon::removeTree(m.paths.defaultApp));
    m.onReport = [&](const QString& line) {
        if (line.startsWith("restored"))
            m.clock.advance(RuzavDaemon::tickBudget + std::chrono::milliseconds(1));
    };
    m.ticks(2);
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 2);
    m.ticks(1);
    EXPECT_EQ(markerOf(m.paths.defaultApp), "stash");
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 2);
    EXPECT_EQ(m.daemon->watchState().appNotRunningTicks, 0);
    EXPECT_TRUE(m.reported.last().contains("skipping the look at the application's job and the relaunch"))
        << m.reported.join('\n').toStdString();
    m.ticks(1);
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 3);
    EXPECT_EQ(m.daemon->watchState().appNotRunningTicks, 1);
}

// No restore into a folder another user could write or own, nor from a stash that fails its check.
TEST(RuzavWatch, RestoresNothingIntoAnUnsafeFolderOrFromATamperedStash)
{
    const struct {
        const char* name;
        std::function<void(RuzavMachine&)> spoil;
    } cases[] = {
        {"folder writable by others",
         [](RuzavMachine& m) { ::chmod(QFile::encodeName(m.root + "/Applications").constData(), 0777); }},
        {"folder of another user",
         [](RuzavMachine& m) { ASSERT_EQ(::chown(QFile::encodeName(m.root + "/Applications").constData(), 4321, -1), 0); }},
        {"group-writable root folder of a plain group",
         [](RuzavMachine& m) {
             const QByteArray folder = QFile::encodeName(m.root);
             ASSERT_EQ(::chown(folder.constData(), -1, 4321), 0);
             ::chmod(folder.constData(), 0770);
         }},
        {"tampered stash", [](RuzavMachine& m) { writeTestFile(m.paths.stash + "/Contents/Resources/marker", "evil"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuzavMachine m;
        m.guarded();
        ASSERT_TRUE(RuzavDaemon::removeTree(m.paths.defaultApp));
        c.spoil(m);
        m.ticks(6);
        EXPECT_FALSE(QFileInfo::exists(m.paths.defaultApp));
        EXPECT_FALSE(QFileInfo::exists(m.paths.defaultApp + ".restoring"));
        EXPECT_EQ(m.daemon->watchState().appMissingTicks, 6);
    }
}

// The stash follows newer signed versions only; a lower version or a tampered copy never replaces it,
// and every refresh leaves no temporary copy behind.
TEST(RuzavWatch, StashTakesOnlyNewerOrEqualSignedVersions)
{
    const struct {
        const char* stash;
        const char* installed;
        bool tamper;
        bool refreshed;
    } cases[] = {
        {"5", "4", false, false},       {"5", "5", false, false}, {"5", "6", false, true},
        {"1.9", "1.10", false, true},   {"10", "9", false, false}, {"", "1", false, true},
        {"5", "6", true, false},        {"1.10", "1.9", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stash) + " -> " + c.installed + (c.tamper ? " tampered" : ""));
        RuzavMachine m;
        m.configure();
        m.registerAppJob();
        m.stash(c.stash);
        m.installApp(c.installed, "installed");
        if (c.tamper)
            writeTestFile(m.paths.defaultApp + "/Contents/MacOS/Vesk Redav", "#!/bin/sh\nrm -rf /\n");
        ASSERT_TRUE(m.daemon->startWatching());
        m.ticks(1);
        EXPECT_EQ(markerOf(m.paths.stash), c.refreshed ? "installed" : "stash");
        EXPECT_TRUE(m.daemon->verifyCodeSignature(m.paths.stash));
        EXPECT_FALSE(QFileInfo::exists(m.paths.stashTemp));
    }
}

TEST(RuzavWatch, LeftoverTemporaryStashIsClearedBeforeTheNextRefresh)
{
    RuzavMachine m;
    m.guarded("5");
    writeTestFile(m.paths.stashTemp + "/Contents/junk", "half a copy");
    m.installApp("6", "new");
    m.ticks(1);
    EXPECT_EQ(markerOf(m.paths.stash), "new");
    EXPECT_FALSE(QFileInfo::exists(m.paths.stashTemp));
}

// Ten failing looks at the application's job remove the guard, but only while the application exists:
// deleting both the application and its job leads to a restore, never to self-removal.
TEST(RuzavWatch, RemovesItselfAfterTenTicksWithoutTheJobOnlyWhileTheApplicationExists)
{
    RuzavMachine m;
    m.guarded();
    const QString ruzavd = QStringLiteral("system/") + RuzavPaths::ruzavdLabel;
    writeTestFile(m.paths.ruzavdPlist, *platform::plist::toXml(QVariantMap{
                                       {"Label", RuzavPaths::ruzavdLabel}, {"ProgramArguments", QStringList{"x", "watch"}}}));
    ASSERT_TRUE(m.jobs.bootstrap("system", m.paths.ruzavdPlist));
    ASSERT_TRUE(m.jobs.bootout(QStringLiteral("system/") + RuzavPaths::appJobLabel));

    m.ticks(5);
    m.registerAppJob(); // one good look resets the count
    m.ticks(1);
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 0);
    ASSERT_TRUE(m.jobs.bootout(QStringLiteral("system/") + RuzavPaths::appJobLabel));
    m.ticks(9);
    EXPECT_EQ(m.daemon->watchTick(), RuzavDaemon::TickResult::removedItself);
    EXPECT_FALSE(QFileInfo::exists(m.paths.directory));
    EXPECT_FALSE(QFileInfo::exists(m.paths.ruzavdPlist));
    EXPECT_FALSE(m.jobs.print(ruzavd));
    EXPECT_TRUE(QFileInfo::exists(m.paths.defaultApp));

    RuzavMachine gone;
    gone.guarded();
    ASSERT_TRUE(gone.jobs.bootout(QStringLiteral("system/") + RuzavPaths::appJobLabel));
    ASSERT_TRUE(RuzavDaemon::removeTree(gone.paths.defaultApp));
    ::chmod(QFile::encodeName(gone.root + "/Applications").constData(), 0777); // no restore either
    gone.ticks(15);
    EXPECT_TRUE(QFileInfo::exists(gone.paths.stash));
    EXPECT_EQ(gone.daemon->watchState().jobMissingTicks, 15);
}

// The owner at the console with no copy running gets the application back, hidden, on the fourth tick;
// a stopped copy is resumed instead; anyone else at the console, or nobody, resets the count.
TEST(RuzavWatch, ReopensTheApplicationForItsOwnerOnly)
{
    const platform::ConsoleUser owner{501, "maya"};
    const struct {
        const char* name;
        std::optional<platform::ConsoleUser> console;
        QList<RuzavProcess> processes;
        int opened;
        QList<qint64> resumed;
    } cases[] = {
        {"owner, nothing running", owner, {}, 1, {}},
        {"owner, stopped copy", owner, {{77, 501, true}}, 0, {77}},
        {"owner, running copy", owner, {{78, 501, false}}, 0, {}},
        {"owner, only another user's copy", owner, {{79, 502, false}}, 1, {}},
        {"another user at the console", platform::ConsoleUser{502, "sam"}, {}, 0, {}},
        {"nobody at the console", std::nullopt, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuzavMachine m;
        m.guarded();
        m.console = c.console;
        m.processes = c.processes;
        m.ticks(3);
        EXPECT_TRUE(m.openedHidden.isEmpty());
        m.ticks(1);
        EXPECT_EQ(m.openedHidden.size(), c.opened);
        if (c.opened) {
            EXPECT_EQ(m.openedHidden.first(), "501 maya " + m.paths.defaultApp);
        }
        EXPECT_EQ(m.resumed, c.resumed);
    }
}

// The application opened for another user reaches that user's session: the display logind records for
// it, its runtime folder and session bus, its account's names; nothing of the watcher's own session.
TEST(RuzavWatch, TheRelaunchCarriesTheConsoleUsersSession)
{
    RuzavMachine m;
    m.installApp("5");
    const RuzavAccount maya{12345, 12345, "maya", "/home/maya"};
    const QString runtimeRoot = m.root + "/run/user";
    QProcessEnvironment base;
    for (const auto& [key, value] : {std::pair{"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "wayland-9"},
                                     {"XDG_RUNTIME_DIR", "/run/user/0"}, {"XAUTHORITY", "/root/.Xauthority"},
                                     {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus"}, {"HOME", "/root"},
                                     {"PATH", "/usr/bin:/bin"}})
        base.insert(key, value);
    const struct {
        const char* name;
        std::optional<platform::ConsoleSession> session;
        bool bus;
        const char* display; // nullptr: not set
        const char* waylandDisplay;
    } cases[] = {
        {"X11 session with its bus", platform::ConsoleSession{"c3", "user", "x11", ":1"}, true, ":1", nullptr},
        {"Wayland session", platform::ConsoleSession{"c3", "user", "wayland", ""}, false, nullptr, "wayland-0"},
        {"Wayland session with X11 clients", platform::ConsoleSession{"c3", "user", "wayland", ":0"}, true, ":0",
         "wayland-0"},
        {"no session record", std::nullopt, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString busPath = runtimeRoot + "/12345/bus";
        QDir().mkpath(runtimeRoot + "/12345");
        QFile::remove(busPath);
        if (c.bus) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(busPath);
            ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        const auto launch = RuzavSystem::launchFor(maya, c.session, m.paths.defaultApp, base, runtimeRoot);
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->program, m.paths.defaultApp + "/Contents/MacOS/Vesk Redav");
        ASSERT_TRUE(launch->switchTo);
        EXPECT_EQ(launch->switchTo->uid, 12345u);
        const QProcessEnvironment& e = launch->environment;
        EXPECT_EQ(e.value("HOME"), "/home/maya");
        EXPECT_EQ(e.value("USER"), "maya");
        EXPECT_EQ(e.value("LOGNAME"), "maya");
        EXPECT_EQ(e.value("XDG_RUNTIME_DIR"), runtimeRoot + "/12345");
        EXPECT_EQ(e.value("PATH"), "/usr/bin:/bin");
        EXPECT_FALSE(e.contains("XAUTHORITY"));
        EXPECT_EQ(e.value("DBUS_SESSION_BUS_ADDRESS", "unset"), c.bus ? "unix:path=" + busPath : "unset");
        EXPECT_EQ(e.value("DISPLAY", "unset"), c.display ? c.display : "unset");
        EXPECT_EQ(e.value("WAYLAND_DISPLAY", "unset"), c.waylandDisplay ? c.waylandDisplay : "unset");
    }
}

TEST(RuzavWatch, FollowsATrustedCopyInApplicationsWhenTheCustomPlaceIsGone)
{
    RuzavMachine m;
    QDir().mkpath(m.paths.directory);
    ASSERT_TRUE((RuzavConfig{m.root + "/Elsewhere/Vesk Redav.app", 501}.write(m.paths.config)));
    m.stash("5");
    m.installApp("5", "applications");
    m.registerAppJob();
    ASSERT_TRUE(m.daemon->startWatching());
    m.ticks(1);
    EXPECT_EQ(RuzavConfig::read(m.paths.config), (RuzavConfig{m.paths.defaultApp, 501}));
    EXPECT_EQ(markerOf(m.paths.stash), "applications");
}

// An unreadable configuration is no configuration: the watcher refuses to start (its program exits
// non-zero so that it is started again) and a tick does nothing.
TEST(RuzavWatch, UnreadableConfigurationRefusesToWatch)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"missing", {}},
        {"damaged", "bplist00\x01\x02"},
        {"no path", *platform::plist::toBinary(QVariantMap{{"ownerUid", 501}})},
        {"negative owner", *platform::plist::toBinary(QVariantMap{{"appBundlePath", "/x"}, {"ownerUid", -1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RuzavMachine m;
        if (!c.bytes.isEmpty())
            writeTestFile(m.paths.config, c.bytes);
        EXPECT_FALSE(m.daemon->startWatching());
        EXPECT_EQ(m.daemon->watchTick(), RuzavDaemon::TickResult::carryOn);
    }
    // XML is read as well as binary; the owner is optional.
    RuzavMachine m;
    writeTestFile(m.paths.config, *platform::plist::toXml(QVariantMap{{"appBundlePath", "/a"}}));
    EXPECT_EQ(RuzavConfig::read(m.paths.config), (RuzavConfig{"/a", std::nullopt}));
}

// The loop ticks every 3 seconds on its clock and ends the program with status 0 after self-removal.
TEST(RuzavWatch, LoopTicksEveryThreeSecondsUntilItRemovesItself)
{
    RuzavMachine m;
    m.guarded();
    ASSERT_TRUE(m.jobs.bootout(QStringLiteral("system/") + RuzavPaths::appJobLabel));
    platform::ManualClock clock;
    std::optional<int> exitStatus;
    RuzavWatchLoop loop(*m.daemon, clock, [&](int status) { exitStatus = status; });
    clock.advance(std::chrono::seconds(29));
    EXPECT_EQ(m.daemon->watchState().jobMissingTicks, 9);
    EXPECT_FALSE(exitStatus);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(RuzavWatch, NumericVersionComparison)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {{"10", "9", 1}, {"1.10", "1.9", 1}, {"2", "2", 0}, {"02", "2", 0}, {"1.2", "1.2.1", -1},
                 {"1a", "1b", -1}, {"0", "1", -1}, {"100", "99", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(RuzavDaemon::compareNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// The stash's copy of a file of the user's bundle, found a FIFO or a link where the walk saw a file, is
// refused at once: nothing blocks, nothing is read through the link, and nothing is left in its place.
TEST(RuzavWatch, TheStashCopyRefusesAFileSwappedForAFifoOrALink)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes of the bundle");
    }
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a FIFO", [](const QString& path) { return makeFifo(path); }},
        {"a link to a device", [](const QString& path) { return makeLink("/dev/null", path); }},
        {"a link to a file", [&plain](const QString& path) { return makeLink(plain, path); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = dir.filePath(QStringLiteral("swapped-%1").arg(n));
        const QString to = dir.filePath(QStringLiteral("copy-%1").arg(n++));
        ASSERT_TRUE(c.make(from));
        bool copied = true;
        EXPECT_TRUE(returnsPromptly([&] { copied = RuzavDaemon::copyFile(from, to, S_IFREG | 0644); }, {from}));
        EXPECT_FALSE(copied);
        EXPECT_FALSE(QFileInfo::exists(to));
    }

    // A regular file is copied with its bytes and its permissions.
    const QString copy = dir.filePath("copy-plain");
    ASSERT_TRUE(RuzavDaemon::copyFile(plain, copy, S_IFREG | 0750));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("bytes of the bundle"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}
