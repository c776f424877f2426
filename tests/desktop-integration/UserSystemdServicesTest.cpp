/*
 * Checks how the application's background services are registered on a Linux desktop and taken off
 * it again. The tests build a bundle in a temporary folder, start a private bus and, where systemd
 * is wanted, publish the fake manager on it. The code under test then writes its files below
 * scratch data and config folders and calls the manager through a second connection. Results are
 * read from three places: the status the service manager gives, the calls and sets the fake
 * recorded, and the files left on disk. Without a private bus, the tests that need one are
 * skipped.
 */
#include "platform/ProgramProcesses.h"
#include "platform/UserSystemdServices.h"
#include "platform/XdgDesktopIntegration.h"

#include "ScratchDesktop.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using scratchdesktop::writeFile;

TEST(SystemdExecArgument, quotesAndKeepsSpecifiersAndVariablesOut)
{
    // The flag tells whether the text is the program of the command line or one of its arguments,
    // because the two are escaped differently. A percent sign is doubled in both, but a dollar
    // sign only in an argument: /100%h/$HOME becomes /100%%h/$$HOME as an argument and
    // /100%%h/$HOME as the program. In an argument, a double quote and a backslash each get a
    // backslash in front.
    const struct {
        const char* argument;
        bool program;
        const char* value;
    } cases[] = {
        {"/Apps/Vesk Redav.app/Contents/MacOS/Vesk Redav", true, "\"/Apps/Vesk Redav.app/Contents/MacOS/Vesk Redav\""},
        {"/a\"b\\c", false, "\"/a\\\"b\\\\c\""},
        {"/a\"b", true, ""},
        {"/a\\b", true, ""},
        {"/it's", true, ""},
        {"/it's", false, "\"/it's\""},
        {"/100%h/$HOME", false, "\"/100%%h/$$HOME\""},
        {"/100%h/$HOME", true, "\"/100%%h/$HOME\""},
        {"/a\nb", false, ""},
    };
    // The argument is added to the message, since the cases share one expectation and a failure
    // would not tell them apart otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(platform::systemdExecArgument(QString::fromUtf8(c.argument), c.program), QString::fromUtf8(c.value))
            << c.argument;
}

// Registering, querying and removing the helper and the agent through the user's manager on a private
// bus, with each unit checked by systemd-analyze.
TEST(UserSystemdServices, unitsAreWrittenEnabledStartedAndRemovedThroughTheManager)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The folder's name holds spaces, a dollar sign and a percent sign on purpose, so the unit's
    // command line is right only if the path was quoted and escaped.
    const QString bundle = scratch.path() + QStringLiteral("/Apps $HOME 100%/Vesk Redav.app");
    scratchdesktop::writeHelperInfo(bundle);
    scratchdesktop::writeAgentDescription(bundle);
    scratchdesktop::writeStandInPrograms(
        {bundle + QStringLiteral("/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper"),
         bundle + QStringLiteral("/Contents/MacOS/Vesk Redav")});
    // Both folders lie in the scratch folder, so the units and entries of the user running the
    // tests stay out of it.
    const platform::XdgFolders folders{scratch.path() + QStringLiteral("/data"), scratch.path() + QStringLiteral("/config")};

    // Manager and application get a connection each, so the calls travel over the bus as they
    // would between two processes.
    QDBusConnection managerBus = bus.connect(QStringLiteral("systemd"));
    QDBusConnection appBus = bus.connect(QStringLiteral("application"));
    platform::UserSystemdServices services(bundle, folders, appBus);
    // Asked before the fake is published and again after it, which shows that the answer follows
    // the manager's presence on the bus.
    EXPECT_FALSE(platform::UserSystemdServices::isAvailable(appBus));
    // This has to be the folder the services write their units to; otherwise Reload would find
    // nothing and enabling would be refused.
    scratchdesktop::UserSystemdOnItsThread manager(folders.configHome + QStringLiteral("/systemd/user"));
    scratchdesktop::FakeUserSystemd& systemd = manager.systemd;
    ASSERT_TRUE(manager.publish(managerBus));
    EXPECT_TRUE(platform::UserSystemdServices::isAvailable(appBus));

    // Where the user's systemd answers, the session's services are its units.
    EXPECT_NE(dynamic_cast<platform::UserSystemdServices*>(platform::makeSessionServiceManager(bundle, folders, appBus).get()),
              nullptr);

    // The unit's name comes from the service's name: the login item gets .service added, while the
    // agent's .plist ending is replaced by it.
    const struct {
        platform::ServiceKind kind;
        const char* name;
        const char* unit;
    } cases[] = {
        {platform::ServiceKind::loginItem, "com.quorle.veskruzav.mac.Helper", "com.quorle.veskruzav.mac.Helper.service"},
        {platform::ServiceKind::agent, "com.quorle.veskruzav.mac.agent.plist", "com.quorle.veskruzav.mac.agent.service"},
    };
    const bool analyze = !QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString unit = QString::fromLatin1(c.unit);
        // The fake lives through both passes, so the calls of the previous service are dropped
        // before this one is compared.
        systemd.calls.clear();
        EXPECT_EQ(services.status(c.kind, name), platform::ServiceStatus::notRegistered) << c.name;
        QString error;
        ASSERT_TRUE(services.registerService(c.kind, name, &error)) << error.toStdString();
        EXPECT_EQ(services.status(c.kind, name), platform::ServiceStatus::enabled) << c.name;
        // Nothing started: the agent's program is the running application itself.
        EXPECT_FALSE(systemd.running.contains(unit));
        // Reload has to come first: the unit file has just been written, and the fake refuses to
        // enable what it hasn't loaded. The list is exact, so a StartUnit call would also fail
        // here. The status queries around the registration don't show up, because the fake doesn't
        // record GetUnitFileState.
        EXPECT_EQ(systemd.calls, (QStringList{QStringLiteral("Reload"), QStringLiteral("EnableUnitFiles ") + unit
                                                  + QStringLiteral(" persistent force")}));
        // The path is taken from the service manager and compared with the expected one below, so
        // reading the file and checking its place concern the same unit.
        const QString unitFile = services.unitPath(name);
        QFile unitText(unitFile);
        ASSERT_TRUE(unitText.open(QIODevice::ReadOnly));
        EXPECT_TRUE(unitText.readAll().contains("\nKillMode=process\n")); // what it starts outlives it
        EXPECT_EQ(unitFile, folders.configHome + QStringLiteral("/systemd/user/") + unit);
        if (analyze) {
            QProcess verify;
            // Messages on standard error are merged into the output, so the checks below see them
            // too.
            verify.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With the level at warning, informational messages stay out of the output, and a line
            // naming the unit can be taken as a complaint about it.
            env.insert(QStringLiteral("SYSTEMD_LOG_LEVEL"), QStringLiteral("warning"));
            verify.setProcessEnvironment(env);
            verify.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), QStringLiteral("--man=no"), unitFile});
            ASSERT_TRUE(verify.waitForFinished(60000));
            const QString output = QString::fromUtf8(verify.readAll());
            EXPECT_EQ(verify.exitCode(), 0) << output.toStdString();
            // Checked besides the exit code, so a message that names this unit fails the test even
            // when the tool ends with 0. Complaints about other units on the machine don't count.
            EXPECT_FALSE(output.contains(unit)) << output.toStdString();
        }

        // Started at login: unregistering leaves the running program (it may be this application).
        systemd.running.insert(unit);
        systemd.calls.clear();
        ASSERT_TRUE(services.unregisterService(c.kind, name, &error)) << error.toStdString();
        // The order is the reverse of registering: the unit is disabled while the manager still
        // knows it, and the reload then lets it forget the deleted file. No StopUnit appears in
        // the list, which is why the unit is still running below.
        EXPECT_EQ(systemd.calls, (QStringList{QStringLiteral("DisableUnitFiles ") + unit + QStringLiteral(" persistent"),
                                              QStringLiteral("Reload")}));
        EXPECT_TRUE(systemd.running.contains(unit));
        // The fake is told that the program has ended, so the second unregistering below meets a
        // unit that is neither running nor present on disk.
        systemd.running.remove(unit);
        EXPECT_FALSE(QFileInfo::exists(unitFile));
        EXPECT_EQ(services.status(c.kind, name), platform::ServiceStatus::notRegistered) << c.name;
        // Removing a unit that no longer runs still disables it.
        EXPECT_TRUE(services.unregisterService(c.kind, name));
    }
    // A daemon isn't one of the session's services, and an agent without a description in the
    // bundle can't be one either. Both give notFound, which differs from the notRegistered of a
    // service that is known but not set up.
    EXPECT_EQ(services.status(platform::ServiceKind::daemon, QStringLiteral("com.quorle.veskruzav.mac.ruzav.plist")),
              platform::ServiceStatus::notFound);
    EXPECT_EQ(services.status(platform::ServiceKind::agent, QStringLiteral("missing.plist")), platform::ServiceStatus::notFound);
    EXPECT_FALSE(services.registerService(platform::ServiceKind::agent, QStringLiteral("missing.plist")));
    // This stands at the end, so the other checks have run by then; the skip only makes it visible
    // that the units were not verified by the tool.
    if (!analyze)
        GTEST_SKIP() << "systemd-analyze is not installed: the units' text was not verified";
}

// Covers the fallback and the split: login items go to the session's manager, daemons to a second
// one, and a change to one must not reach the other.
TEST(UserSystemdServices, withoutTheUsersSystemdTheSessionsServicesAreAutostartEntriesAndDaemonsGoElsewhere)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString bundle = scratch.path() + QStringLiteral("/Vesk Redav.app");
    scratchdesktop::writeHelperInfo(bundle);
    // The description alone is written, without a program for it; that is enough for registering
    // the daemon with the simulated manager.
    writeFile(bundle + QStringLiteral("/Contents/Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist"),
                      "<plist version=\"1.0\"><dict/></plist>\n");
    const platform::XdgFolders folders{scratch.path() + QStringLiteral("/data"), scratch.path() + QStringLiteral("/config")};
    // Nothing publishes the systemd name on this bus, so the factory has to choose autostart
    // entries. The type is checked below before the pointer is moved away.
    std::unique_ptr<platform::ServiceManager> session =
        platform::makeSessionServiceManager(bundle, folders, bus.connect(QStringLiteral("application")));
    ASSERT_NE(dynamic_cast<platform::XdgLoginItems*>(session.get()), nullptr);

    // The split manager takes ownership of both managers; session is empty after this line and
    // isn't used again.
    platform::SplitServiceManager services(std::move(session), std::make_unique<platform::SimulatedServiceManager>(bundle));
    const QString helper = QStringLiteral("com.quorle.veskruzav.mac.Helper");
    const QString daemon = QStringLiteral("com.quorle.veskruzav.mac.ruzav.plist");
    ASSERT_TRUE(services.registerService(platform::ServiceKind::loginItem, helper));
    ASSERT_TRUE(services.registerService(platform::ServiceKind::daemon, daemon));
    EXPECT_EQ(services.status(platform::ServiceKind::loginItem, helper), platform::ServiceStatus::enabled);
    EXPECT_EQ(services.status(platform::ServiceKind::daemon, daemon), platform::ServiceStatus::enabled);
    // The file shows that the login item went through the autostart manager and not through the
    // simulated one.
    EXPECT_TRUE(QFileInfo::exists(folders.configHome + QStringLiteral("/autostart/com.quorle.veskruzav.mac.Helper.desktop")));
    ASSERT_TRUE(services.unregisterService(platform::ServiceKind::daemon, daemon));
    EXPECT_EQ(services.status(platform::ServiceKind::daemon, daemon), platform::ServiceStatus::notRegistered);
    // Removing the daemon must leave the helper's registration as it was.
    EXPECT_EQ(services.status(platform::ServiceKind::loginItem, helper), platform::ServiceStatus::enabled);
}


// Lists the files below a folder as sorted relative paths, for example
// config/systemd/user/other.service, so that two moments can be compared as plain lists. Folders
// aren't listed, so an empty one left behind makes no difference.
QStringList uninstallTreeFiles(const QString& root)
{
    QStringList files;
    // The System flag brings in links whose target is gone. Without it, an enabling link left
    // after its unit was deleted would go unseen. Hidden adds names that start with a dot.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The iterator gives no fixed order, so the list is sorted before it is compared.
    files.sort();
    return files;
}

// A real uninstall takes the application off the desktop: the widget asked to end, the helper's and the
// agent's units disabled through the user's systemd, a unit left by an earlier copy and its
// enabling link removed with the entries, and nothing of other programs touched.
TEST(UserSystemdServices, removingTheApplicationFromTheDesktopLeavesNothingOfIt)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString bundle = scratch.path() + QStringLiteral("/Apps/Vesk Redav.app");
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array>"
              "<string>com.quorle.veskruzav</string></array></dict></array></dict></plist>\n");
    scratchdesktop::writeHelperInfo(bundle);
    scratchdesktop::writeAgentDescription(bundle);
    const QString widgetProgram = platform::prayerWidgetProgram(bundle);
    scratchdesktop::writeStandInPrograms(
        {bundle + QStringLiteral("/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper"),
         bundle + QStringLiteral("/Contents/MacOS/Vesk Redav"), widgetProgram});
    // The desktop's files get a folder apart from the bundle, which keeps the bundle's own files
    // out of the comparison.
    const QString xdg = scratch.path() + QStringLiteral("/xdg");
    const platform::XdgFolders folders{xdg + QStringLiteral("/data"), xdg + QStringLiteral("/config")};
    // Files of other programs, in the same two folders the application writes to. They are in the
    // first listing, so removing either of them would show up as a difference at the end.
    writeFile(folders.configHome + QStringLiteral("/systemd/user/other.service"), "[Service]\n");
    writeFile(folders.configHome + QStringLiteral("/autostart/other.desktop"), "[Desktop Entry]\n");
    const QStringList before = uninstallTreeFiles(xdg);

    QDBusConnection managerBus = bus.connect(QStringLiteral("systemd"));
    QDBusConnection appBus = bus.connect(QStringLiteral("application"));
    scratchdesktop::UserSystemdOnItsThread manager(folders.configHome + QStringLiteral("/systemd/user"));
    scratchdesktop::FakeUserSystemd& systemd = manager.systemd;
    // The manager must be on the bus before the units are registered below, as registering makes
    // calls to it.
    ASSERT_TRUE(manager.publish(managerBus));

    platform::XdgDesktopIntegration integration(folders);
    ASSERT_TRUE(integration.install(bundle));
    platform::UserSystemdServices units(bundle, folders, appBus);
    ASSERT_TRUE(units.registerService(platform::ServiceKind::loginItem, QStringLiteral("com.quorle.veskruzav.mac.Helper")));
    ASSERT_TRUE(units.registerService(platform::ServiceKind::agent, QStringLiteral("com.quorle.veskruzav.mac.agent.plist")));
    // Left by an earlier copy, with the link the user's manager made to enable it.
    const QString stale = folders.configHome + QStringLiteral("/systemd/user/com.quorle.veskruzav.mac.Old.service");
    // Written after the last registration, so the fake never loaded this unit: it has to be found
    // in the folder, not through the manager.
    writeFile(stale, "[Service]\n");
    ASSERT_TRUE(QDir().mkpath(folders.configHome + QStringLiteral("/systemd/user/graphical-session.target.wants")));
    // The link is made by hand because the fake keeps its enabled units in a set and creates no
    // links on disk.
    ASSERT_TRUE(QFile::link(stale, folders.configHome
                                       + QStringLiteral("/systemd/user/graphical-session.target.wants/com.quorle.veskruzav.mac.Old.service")));
    // Makes sure that the setup really added files; otherwise the equal listings at the end would
    // prove nothing.
    ASSERT_NE(uninstallTreeFiles(xdg), before);

    scratchdesktop::ProgramTable table;
    // The table answers for this one program, so pid 77 is reported only when the removal asks for
    // the widget's path.
    table.program = widgetProgram;
    table.pids = {77};
    QString error;
    EXPECT_TRUE(platform::removeApplicationFromDesktop(bundle, integration, folders, table, appBus, &error))
        << error.toStdString();
    // The request must come exactly once and for this pid; no real process is involved.
    EXPECT_EQ(table.terminated, QList<qint64>{77});
    // Both the helper's and the agent's units were enabled above, so an empty set means that each
    // was disabled through the manager and not just deleted from disk.
    EXPECT_TRUE(systemd.enabled.isEmpty());
    // One comparison covers the entries, the units, the stale unit and its link, and at the same
    // time that the other programs' files are still there.
    EXPECT_EQ(uninstallTreeFiles(xdg), before);
    EXPECT_TRUE(QFileInfo::exists(bundle)); // the installed copy is the uninstaller's to delete
}

} // namespace

