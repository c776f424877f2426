#include "RuzavCommand.h"
#include "RuzavTestSupport.h"

#include "../platform/FakeSystemd.h"

#include "platform/SystemdServiceManager.h"

#include <gtest/gtest.h>

TEST(RuzavUnits, TheUnitVerbsRunTheirActionsAndOnlyWhenGiven)
{
    const struct {
        const char* verb;
        bool given;
        int status;
    } cases[] = {
        {"install-units", true, 40}, {"remove-units", true, 50}, {"install-units", false, 2},
        {"remove-units", false, 2},  {"install_units", true, 2},
    };
    for (const auto& c : cases) {
        QString text;
        QTextStream err(&text);
        QString ran;
        RuzavVerbs verbs;
        if (c.given) {
            verbs.installUnits = [&] { ran = "install-units"; return 40; };
            verbs.removeUnits = [&] { ran = "remove-units"; return 50; };
        }
        EXPECT_EQ(runRuzavCommand({QString::fromLatin1(c.verb)}, err, verbs), c.status) << c.verb;
        EXPECT_EQ(ran, c.status == 2 ? QString() : QString::fromLatin1(c.verb));
        EXPECT_EQ(text.isEmpty(), c.status != 2);
    }
}

// install-units: the install verb first (its failure ends it, systemd untouched), then the units for
// the daemon's copy; remove-units; a refused call is a line and status 1.
TEST(RuzavUnits, InstallThenUnitsOverSystemdsInterface)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir dir;
    const QString unitFolder = dir.filePath("etc/systemd/system");
    FakeSystemd systemd(unitFolder);
    ASSERT_TRUE(systemd.serveOn(bus, "fake-systemd"));
    platform::SystemdUnitControl::Options options;
    options.bus = bus.connect("daemon");
    options.unitFolder = unitFolder;
    options.callTimeoutMs = 5000;
    const platform::SystemdUnitControl units(options);
    const QString program = "/Library/Application Support/VeskRuzav/Redav/VeskRuzavRuzav";

    QString text;
    QTextStream err(&text);
    EXPECT_EQ(runInstallUnits([] { return 3; }, program, units, err), 3);
    EXPECT_EQ(systemd.takeCalls(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(unitFolder + "/vesk-redav-ruzavd.service"));

    EXPECT_EQ(runInstallUnits([] { return 0; }, program, units, err), 0);
    EXPECT_EQ(systemd.takeCalls().size(), 4);
    QFile dns(unitFolder + "/vesk-redav-dns.service");
    ASSERT_TRUE(dns.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dns.readAll().contains("ExecStart=\"" + program.toUtf8() + "\" dns\n"));

    EXPECT_EQ(runRemoveUnits(units, err), 0);
    EXPECT_EQ(systemd.takeCalls().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(dns.fileName()));
    EXPECT_EQ(text, "");

    systemd.setFailing("Reload");
    EXPECT_EQ(runInstallUnits([] { return 0; }, program, units, err), 1);
    EXPECT_EQ(text, "ruzav: install-units: systemd: Reload: Access denied\n");
}

// The guard's removal of itself takes its units with it, after its files.
TEST(RuzavUnits, SelfRemovalRemovesTheUnits)
{
    RuzavMachine m;
    m.guarded();
    RuzavSystem system;
    bool directoryGoneFirst = false;
    int removals = 0;
    system.removeUnits = [&] {
        ++removals;
        directoryGoneFirst = !QFileInfo::exists(m.paths.directory);
    };
    RuzavDaemon daemon(m.paths, m.jobs, system, {{0}, std::nullopt}, m.key.publicKey);
    daemon.uninstallRuzav();
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(directoryGoneFirst);

    // The units' own removal (remove-units) takes the files alone: its units are gone already.
    m.configure();
    writeTestFile(m.paths.ruzavdPlist, "<plist/>");
    daemon.removeGuardFiles();
    EXPECT_FALSE(QFileInfo::exists(m.paths.directory));
    EXPECT_FALSE(QFileInfo::exists(m.paths.ruzavdPlist));
    EXPECT_EQ(removals, 1);
}

// Under systemd the application's job is kept with the units: the guard sees it while they are installed
// and does not remove itself, and once they are removed (or could not be installed) it is gone.
TEST(RuzavUnits, TheApplicationsJobLivesAsLongAsTheUnits)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    RuzavMachine m;
    m.configure();
    m.installApp("5");
    m.stash("5");
    ASSERT_TRUE(m.daemon->startWatching());
    FakeSystemd systemd(m.root + "/etc/systemd/system");
    ASSERT_TRUE(systemd.serveOn(bus, "fake-systemd"));
    platform::SystemdUnitControl::Options options;
    options.bus = bus.connect("daemon");
    options.unitFolder = m.root + "/etc/systemd/system";
    options.callTimeoutMs = 5000;
    const platform::SystemdUnitControl units(options);
    const RuzavApplicationJob job{m.jobs, m.root + "/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist"};
    const QString target = QStringLiteral("system/") + RuzavPaths::appJobLabel;
    QString text;
    QTextStream err(&text);

    ASSERT_EQ(runInstallUnits([] { return 0; }, m.paths.daemonCopy, units, err, &job), 0) << text.toStdString();
    const auto recorded = m.jobs.print(target);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->programArguments, (QStringList{m.paths.daemonCopy, "install-units"}));
    m.ticks(RuzavDaemon::selfRemovalThreshold + 2);

    EXPECT_EQ(runRemoveUnits(units, err, &job), 0);
    EXPECT_FALSE(m.jobs.print(target));
    EXPECT_FALSE(QFileInfo::exists(job.plistPath));
    m.ticks(RuzavDaemon::selfRemovalThreshold - 1);
    EXPECT_EQ(m.daemon->watchTick(), RuzavDaemon::TickResult::removedItself);

    systemd.setFailing("Reload");
    EXPECT_EQ(runInstallUnits([] { return 0; }, m.paths.daemonCopy, units, err, &job), 1);
    EXPECT_FALSE(m.jobs.print(target));
}
