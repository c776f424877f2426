/*
 * Checks which settings program opens for a page, given the session's desktop name and the
 * programs present in the search path. Most tests fill a temporary folder with small shell
 * scripts, hand that folder to the opener as its whole search path, and read from a recording
 * launcher what was started, so the result does not depend on the machine's own programs. One test
 * uses the real process launcher instead and waits for the script to write down its arguments. The
 * last test covers the recording opener by itself.
 */
#include "platform/DesktopSettingsOpener.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::DesktopSettingsPage;
using platform::RecordingProcessLauncher;
using platform::SystemDesktopSettingsOpener;

// A scratch search path whose programs are stand-ins.
class SettingsProgramsFolder {
public:
    QString path() const { return m_dir.path(); }

    // A program that, when run, writes its arguments (one a line) to "<program>.args" beside itself.
    void addRecordingProgram(const QString& name, bool executable = true)
    {
        const QString record = m_dir.filePath(name + QStringLiteral(".args"));
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes to a ".tmp" file and then renames it, so the record appears in one
        // step with its full content and a waiting test cannot read half of it. Both uses of %1
        // are filled by the single arg() call, which leaves the shell's %s alone.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                       .arg(record)
                       .toUtf8());
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(file.setPermissions(permissions));
    }

private:
    // Deletes the folder and its scripts when the object is destroyed, so it has to outlive any
    // opener or started program that uses the path.
    QTemporaryDir m_dir;
};

// One row of the table below: the session's desktop name, the programs put in the folder, the page
// asked for, and the launch expected from them.
struct SettingsProgramCase {
    const char* currentDesktop;
    QStringList installed;
    DesktopSettingsPage page;
    // Empty: nothing opens.
    QString program;
    QStringList arguments;
};

TEST(SystemDesktopSettingsOpener, StartsTheSessionDesktopsSettingsProgramFoundInThePath)
{
    using P = DesktopSettingsPage;
    // The desktop name may be a colon-separated list and its case does not matter: "ubuntu:GNOME"
    // counts as GNOME and "kde" as KDE. "Sway" matches none of the known desktops, so the
    // installed cinnamon-settings is used.
    const QList<SettingsProgramCase> cases = {
        {"GNOME", {"gnome-control-center"}, P::notifications, "gnome-control-center", {"notifications"}},
        {"ubuntu:GNOME", {"gnome-control-center"}, P::accessibility, "gnome-control-center", {"universal-access"}},
        {"GNOME", {"gnome-control-center"}, P::network, "gnome-control-center", {"network"}},
        // No autostart page: the session properties or tweaks, else the settings' main window.
        {"GNOME", {"gnome-control-center", "gnome-tweaks"}, P::startAtLogin, "gnome-tweaks", {}},
        {"GNOME", {"gnome-control-center"}, P::startAtLogin, "gnome-control-center", {}},
        {"KDE", {"systemsettings", "kcmshell5"}, P::startAtLogin, "systemsettings", {"kcm_autostart"}},
        {"KDE", {"kcmshell5"}, P::notifications, "kcmshell5", {"kcm_notifications"}},
        {"kde", {"systemsettings"}, P::accessibility, "systemsettings", {"kcm_access"}},
        {"XFCE", {"xfce4-settings-manager", "xfce4-notifyd-config"}, P::notifications, "xfce4-notifyd-config", {}},
        {"XFCE", {"xfce4-settings-manager"}, P::accessibility, "xfce4-settings-manager", {}},
        // The session's own desktop before another one's settings that are installed too.
        {"X-Cinnamon", {"gnome-control-center", "cinnamon-settings"}, P::startAtLogin, "cinnamon-settings", {"startup"}},
        {"MATE", {"mate-control-center", "nm-connection-editor"}, P::network, "nm-connection-editor", {}},
        // Another desktop's settings when the session's own are not installed, or the session names none.
        {"KDE", {"gnome-control-center"}, P::network, "gnome-control-center", {"network"}},
        {"", {"xfce4-notifyd-config"}, P::notifications, "xfce4-notifyd-config", {}},
        {"Sway", {"cinnamon-settings"}, P::accessibility, "cinnamon-settings", {"universal-access"}},
        // Nothing installed that opens settings.
        {"GNOME", {"xdg-open", "firefox"}, P::notifications, "", {}},
        {"", {}, P::network, "", {}},
    };
    for (const SettingsProgramCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 [%3]")
                         .arg(c.currentDesktop, platform::desktopSettingsPageName(c.page), c.installed.join(' '))
                         .toStdString());
        // A new folder for each row keeps one row's programs from being found by the next.
        SettingsProgramsFolder folder;
        for (const QString& program : c.installed)
            folder.addRecordingProgram(program);
        RecordingProcessLauncher launcher;
        SystemDesktopSettingsOpener opener({folder.path()}, QString::fromLatin1(c.currentDesktop), launcher);

        EXPECT_EQ(opener.open(c.page), !c.program.isEmpty());
        // The whole list is compared, so a second launch would fail the row as well as a wrong
        // one. The program is expected as its full path in the folder, not as a bare name.
        const QList<RecordingProcessLauncher::Launch> expected =
            c.program.isEmpty() ? QList<RecordingProcessLauncher::Launch>{}
                                : QList<RecordingProcessLauncher::Launch>{
                                      {QDir(folder.path()).filePath(c.program), c.arguments}};
        EXPECT_EQ(launcher.launches(), expected);
    }
}

TEST(SystemDesktopSettingsOpener, FindsOnlyExecutablesAndNothingWithoutASearchPath)
{
    SettingsProgramsFolder folder;
    // Present but not executable, so the GNOME session has to pass over its own program and take
    // the Xfce one.
    folder.addRecordingProgram("gnome-control-center", /*executable=*/false);
    folder.addRecordingProgram("xfce4-settings-manager");
    RecordingProcessLauncher launcher;

    SystemDesktopSettingsOpener opener({folder.path()}, "GNOME", launcher);
    EXPECT_TRUE(opener.open(DesktopSettingsPage::notifications));
    // Guards first() on the next line, which needs at least one launch.
    ASSERT_EQ(launcher.launches().size(), 1);
    EXPECT_EQ(launcher.launches().first().program, QDir(folder.path()).filePath("xfce4-settings-manager"));

    // An empty search path never falls back on this process's own PATH, and a relative folder never
    // finds a program in the current folder.
    const QString before = QDir::currentPath();
    // The current folder now holds an executable xfce4-settings-manager, which "XFCE" would
    // accept. If "." or "" were resolved against it, the program would be found and the checks
    // below would fail.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    RecordingProcessLauncher unused;
    for (const QStringList& path : {QStringList{}, QStringList{"."}, QStringList{""}}) {
        SystemDesktopSettingsOpener noPath(path, "XFCE", unused);
        EXPECT_FALSE(noPath.open(DesktopSettingsPage::notifications)) << path.join(':').toStdString();
        // Asks the search directly, without a launcher, so the failure is shown to come from
        // finding nothing and not from a refused start.
        EXPECT_FALSE(SystemDesktopSettingsOpener::resolve(DesktopSettingsPage::notifications, "XFCE", path));
    }
    // The current folder is shared by the whole process, so it is put back before the temporary
    // one is deleted. The loop uses only EXPECTs, so a failure there still reaches this line.
    QDir::setCurrent(before);
    EXPECT_TRUE(unused.launches().isEmpty());
}

TEST(SystemDesktopSettingsOpener, AProgramThatCannotStartGivesWayToTheNextAndAllRefusedIsAFailure)
{
    SettingsProgramsFolder folder;
    folder.addRecordingProgram("systemsettings");
    folder.addRecordingProgram("kcmshell5");
    RecordingProcessLauncher launcher;
    // Each start is now refused but still recorded, which makes the full order of attempts
    // visible.
    launcher.setRefusing(true);
    SystemDesktopSettingsOpener opener({folder.path()}, "KDE", launcher);

    EXPECT_FALSE(opener.open(DesktopSettingsPage::network));
    const QString dir = folder.path() + QLatin1Char('/');
    // The page's own argument is tried with both programs first. Only then is systemsettings
    // started again without arguments, as the last resort.
    const QList<RecordingProcessLauncher::Launch> tried = {{dir + "systemsettings", {"kcm_networkmanagement"}},
                                                           {dir + "kcmshell5", {"kcm_networkmanagement"}},
                                                           {dir + "systemsettings", {}}};
    EXPECT_EQ(launcher.launches(), tried);
}

TEST(SystemDesktopSettingsOpener, TheStartedProgramReceivesExactlyTheFixedArguments)
{
    SettingsProgramsFolder folder;
    folder.addRecordingProgram("gnome-control-center");
    const QString record = QDir(folder.path()).filePath("gnome-control-center.args");
    // The watcher and the spy have to exist before the program starts, or a quick script could
    // write its record before anyone is listening.
    QFileSystemWatcher watcher({folder.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    platform::SystemProcessLauncher launcher;
    SystemDesktopSettingsOpener opener({folder.path()}, "GNOME", launcher);

    ASSERT_TRUE(opener.open(DesktopSettingsPage::accessibility));
    // The folder also changes when the ".tmp" file appears, so a signal alone proves nothing and
    // the record is looked for again after each wait. The limit is 20 waits of 5 seconds, 100
    // seconds in all.
    for (int i = 0; i < 20 && !QFile::exists(record); ++i)
        changed.wait(5000);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The script writes one line per argument, so an extra argument would show up as a further
    // line.
    EXPECT_EQ(file.readAll(), "universal-access\n");
}

TEST(RecordingDesktopSettingsOpener, RecordsEachPageAndAnswersAsTold)
{
    platform::RecordingDesktopSettingsOpener opener;
    EXPECT_TRUE(opener.open(DesktopSettingsPage::notifications));
    opener.setRefusing(true);
    EXPECT_FALSE(opener.open(DesktopSettingsPage::startAtLogin));
    // The refused page is in the list too: a request is recorded whatever the answer, in the order
    // asked.
    EXPECT_EQ(opener.opened(), (QList<DesktopSettingsPage>{DesktopSettingsPage::notifications,
                                                          DesktopSettingsPage::startAtLogin}));
}

} // namespace
