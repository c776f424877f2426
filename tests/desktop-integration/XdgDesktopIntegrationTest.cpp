/*
 * Checks how a bundle is entered into an XDG desktop and taken out again: the text of its desktop
 * entries, its place as handler of a URL scheme, its login items, and the start and stop of its
 * prayer widget. The fixture builds a new bundle in a temporary folder for each test and names an
 * XDG tree beside it, and the tests hand both to the platform classes. Many results are read back
 * from disk, since the written files are what a desktop sees. Uninstalling is judged by snapshots
 * of the whole tree, so a stray or altered file fails.
 */
#include "platform/ProcessLauncher.h"
#include "platform/ProgramProcesses.h"
#include "platform/XdgDesktopIntegration.h"

#include "ScratchDesktop.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString integrationScheme = QStringLiteral("com.quorle.veskruzav");

using scratchdesktop::readFile;
using scratchdesktop::writeFile;

// Every file under `root` with its bytes.
QMap<QString, QByteArray> integrationTree(const QString& root)
{
    QMap<QString, QByteArray> tree;
    // Keys are relative to the root, so two snapshots compare equal when names and bytes match.
    // Folders are not listed: an empty one left behind by an uninstall does not count as a
    // difference.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(root).relativeFilePath(path), readFile(path));
    }
    return tree;
}

// A scratch bundle under a folder whose name needs every kind of quoting an Exec key knows, and a
// scratch XDG tree (data and configuration folders) beside it.
class XdgIntegrationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        // After C++ unescaping the folder's name ends in a single backslash; the slash after it
        // separates the path. quotedBundle() spells the same path by hand, so the two must change
        // together.
        bundle = m_scratch.path() + QStringLiteral("/Apps $HOME \"q\" `x` 100% \\/Vesk Redav.app");
        folders.dataHome = m_scratch.path() + QStringLiteral("/xdg/data");
        folders.configHome = m_scratch.path() + QStringLiteral("/xdg/config");
        // The identifier ends in .mac and names the entry files, while the scheme has no such
        // ending. The second scheme string holds spaces and must be dropped by urlSchemes().
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac</string>"
                  "<key>CFBundleURLTypes</key><array><dict>"
                  "<key>CFBundleURLSchemes</key><array><string>com.quorle.veskruzav</string>"
                  "<string>not a scheme</string></array></dict></array></dict></plist>\n");
        QFile icon(QStringLiteral(VESK_SOURCE_DIR "/Vesk_Ruzav/app/resources/menuBarIcon.png"));
        ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
        writeFile(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"), icon.readAll());
        scratchdesktop::writeHelperInfo(bundle);
        scratchdesktop::writeAgentDescription(bundle);
    }

    QString xdgRoot() const { return m_scratch.path() + QStringLiteral("/xdg"); }
    QString scratchPath() const { return m_scratch.path(); }

    // A stand-in for the bundle's prayer widget: a script that adds a line to `marker` each time it runs.
    QString standInWidget(const QString& marker)
    {
        const QString program = platform::prayerWidgetProgram(bundle);
        // Appending rather than overwriting makes the marker count runs: after one start it holds
        // one line, after two it would hold two. Single quotes keep the shell from expanding a $
        // or splitting at a space in the marker's path.
        writeFile(program, QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(marker).toUtf8());
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return program;
    }

    // The bundle path as an Exec key carries it.
    QString quotedBundle() const
    {
        return QStringLiteral("\"") + m_scratch.path()
               + QStringLiteral("/Apps \\\\$HOME \\\\\"q\\\\\" \\\\`x\\\\` 100%% \\\\\\\\/Vesk Redav.app");
    }

    // desktop-file-validate's verdict on `path`: empty when valid.
    static QString validate(const QString& path)
    {
        QProcess tool;
        tool.start(QStringLiteral("desktop-file-validate"), {path});
        if (!tool.waitForFinished(30000))
            return QStringLiteral("desktop-file-validate did not end");
        const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        // Warnings and hints alone do not fail an entry; a non-zero exit code or a line with
        // "error:" makes the tool's output the result.
        return tool.exitCode() == 0 && !output.contains(QLatin1String("error:")) ? QString() : output;
    }

    QString bundle;
    platform::XdgFolders folders;

private:
    QTemporaryDir m_scratch;
};

TEST(DesktopExecArgument, quotesAndEscapesAsTheEntryRulesSay)
{
    // Values are the text as it stands in the file. For /a$b`c that is "/a\\$b\\`c", with two
    // backslashes before each special character, and %u becomes %%u so that it is not read as a
    // field code. An empty argument still gives a pair of quotes, whereas a line break or tab is
    // refused with an empty result.
    const struct {
        const char* argument;
        const char* value;
    } cases[] = {
        {"/opt/app/run", "\"/opt/app/run\""},
        {"/Apps/Vesk Redav.app/Contents/MacOS/Vesk Redav", "\"/Apps/Vesk Redav.app/Contents/MacOS/Vesk Redav\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%u", "\"/100%%u\""},
        {"", "\"\""},
        {"/a\nb", ""},
        {"/a\tb", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.value)) << c.argument;
}

TEST_F(XdgIntegrationFixture, entriesNameTheInstalledBundleAndTheSchemesItOpens)
{
    EXPECT_EQ(platform::XdgDesktopIntegration::urlSchemes(bundle), QStringList{integrationScheme});
    const QString widgetExec = quotedBundle() + QStringLiteral(
                                   "/Contents/PlugIns/VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget\"");
    const QString widgetText = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n"
                                              "Name=Vesk Redav Prayer Times\nComment=Today's prayer times\n"
                                              "Icon=com.quorle.veskruzav.mac\nExec=")
                               + widgetExec
                               + QStringLiteral("\nTerminal=false\nCategories=Utility;\nStartupWMClass=VeskRuzavPrayerWidget\n");
    const struct {
        platform::DesktopFile::Folder folder;
        QString relativePath;
        // TryExec is a plain string, not a command line, so only the string rule applies there:
        // the backslash is doubled, while $, quotes, backticks and a single % stay as they are and
        // no quotes surround the path.
        QString text;
    } expected[] = {
        {platform::DesktopFile::Folder::data, QStringLiteral("applications/com.quorle.veskruzav.mac.desktop"),
         QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\nName=Vesk Redav\n"
                        "Comment=Focus, screen time and family safety\nIcon=com.quorle.veskruzav.mac\nExec=")
             + quotedBundle()
             + QStringLiteral("/Contents/MacOS/Vesk Redav\" %u\nTerminal=false\nCategories=Utility;\n"
                              "StartupWMClass=Vesk Redav\nMimeType=x-scheme-handler/com.quorle.veskruzav;\n")},
        {platform::DesktopFile::Folder::data, QStringLiteral("applications/com.quorle.veskruzav.mac.PrayerWidget.desktop"),
         widgetText},
        {platform::DesktopFile::Folder::config, QStringLiteral("autostart/com.quorle.veskruzav.mac.PrayerWidget.desktop"),
         widgetText + QStringLiteral("NoDisplay=true\nTryExec=") + scratchPath()
             + QStringLiteral("/Apps $HOME \"q\" `x` 100% \\\\/Vesk Redav.app/Contents/PlugIns/"
                              "VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget\n")},
    };
    const QList<platform::DesktopFile> files = platform::XdgDesktopIntegration::entries(bundle);
    // Fatal, because the loop below indexes expected by position; the order of the entries is
    // therefore part of the check.
    ASSERT_EQ(files.size(), int(std::size(expected)));
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].folder, expected[i].folder);
        EXPECT_EQ(files[i].relativePath, expected[i].relativePath);
        EXPECT_EQ(QString::fromUtf8(files[i].text), expected[i].text);
    }
    QString error;
    EXPECT_TRUE(platform::XdgDesktopIntegration::entries(bundle + QStringLiteral("\n"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(XdgIntegrationFixture, everyWrittenEntryPassesTheValidator)
{
    platform::XdgDesktopIntegration integration(folders);
    // Installing and registering come before the tool is looked for, so these steps are checked
    // even where the validator is missing.
    ASSERT_TRUE(integration.install(bundle));
    platform::XdgLoginItems items(bundle, folders);
    ASSERT_TRUE(items.registerService(platform::ServiceKind::loginItem, QStringLiteral("com.quorle.veskruzav.mac.Helper")));
    ASSERT_TRUE(items.registerService(platform::ServiceKind::agent, QStringLiteral("com.quorle.veskruzav.mac.agent.plist")));
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils, scripts/install-deps brings it)";
    QStringList paths;
    // entries() serves only to list the paths here. The files on disk are what gets validated, and
    // their Exec may differ from the text entries() returns, as install() can put the launcher
    // link in it.
    for (const platform::DesktopFile& file : platform::XdgDesktopIntegration::entries(bundle))
        paths << integration.path(file);
    paths << items.autostartPath(QStringLiteral("com.quorle.veskruzav.mac.Helper"))
          << items.autostartPath(QStringLiteral("com.quorle.veskruzav.mac.agent.plist"));
    for (const QString& path : paths)
        EXPECT_EQ(validate(path), QString()) << path.toStdString();
}

TEST_F(XdgIntegrationFixture, uninstallLeavesTheTreeAsItWasWithOtherProgramsLinesKept)
{
    // The list already holds a handler for the bundle's own scheme, one for another scheme and a
    // second section, so the test sees both the insertion into an existing line and the sparing of
    // the rest.
    const QByteArray otherMimeApps = "[Default Applications]\n"
                                     "x-scheme-handler/https=firefox.desktop;\n"
                                     "x-scheme-handler/com.quorle.veskruzav=old-copy.desktop;\n"
                                     "\n"
                                     "[Added Associations]\n"
                                     "text/plain=gedit.desktop;\n";
    writeFile(folders.configHome + QStringLiteral("/mimeapps.list"), otherMimeApps);
    writeFile(folders.dataHome + QStringLiteral("/applications/other.desktop"), "[Desktop Entry]\n");
    // Taken after the other programs' files are written and before install(), so it is the exact
    // state uninstall() has to restore.
    const QMap<QString, QByteArray> before = integrationTree(xdgRoot());

    platform::XdgDesktopIntegration integration(folders);
    EXPECT_FALSE(integration.isInstalled());
    QString error;
    ASSERT_TRUE(integration.install(bundle, &error)) << error.toStdString();
    EXPECT_TRUE(integration.isInstalled());
    // The entry starts the program through a link whose path needs no quoting.
    EXPECT_EQ(QFileInfo(integration.launcherLinkPath()).symLinkTarget(), bundle + QStringLiteral("/Contents/MacOS/Vesk Redav"));
    EXPECT_TRUE(readFile(folders.dataHome + QStringLiteral("/applications/com.quorle.veskruzav.mac.desktop"))
                    .contains(QStringLiteral("\nExec=%1 %u\n").arg(integration.launcherLinkPath()).toUtf8()));
    EXPECT_EQ(integration.defaultHandlerSchemes(), QStringList{integrationScheme});
    EXPECT_TRUE(QFileInfo(integration.iconPath()).isFile());
    const QByteArray mimeApps = readFile(integration.mimeAppsPath());
    EXPECT_TRUE(mimeApps.contains("x-scheme-handler/https=firefox.desktop;\n"));
    // First, before the handler named there already, which takes over again after the uninstall.
    EXPECT_TRUE(mimeApps.contains("x-scheme-handler/com.quorle.veskruzav=com.quorle.veskruzav.mac.desktop;old-copy.desktop;\n"));
    EXPECT_TRUE(mimeApps.contains("text/plain=gedit.desktop;\n"));
    // Installing again changes nothing.
    const QMap<QString, QByteArray> installed = integrationTree(xdgRoot());
    // A repeat must not, for instance, put the desktop file's name into the handler line twice.
    ASSERT_TRUE(integration.install(bundle));
    EXPECT_EQ(integrationTree(xdgRoot()), installed);

    platform::XdgLoginItems items(bundle, folders);
    // Registered but never unregistered by the test: the comparison at the end holds only if
    // uninstall() removes this autostart file too.
    ASSERT_TRUE(items.registerService(platform::ServiceKind::loginItem, QStringLiteral("com.quorle.veskruzav.mac.Helper")));
    ASSERT_TRUE(integration.uninstall(&error)) << error.toStdString();
    EXPECT_FALSE(integration.isInstalled());
    // Byte for byte, so mimeapps.list must name old-copy.desktop alone for the scheme again.
    EXPECT_EQ(integrationTree(xdgRoot()), before);
}

TEST_F(XdgIntegrationFixture, aFreshTreeIsLeftEmptyOfFiles)
{
    platform::XdgDesktopIntegration integration(folders);
    ASSERT_TRUE(integration.install(bundle));
    EXPECT_EQ(readFile(integration.mimeAppsPath()),
              "[Default Applications]\nx-scheme-handler/com.quorle.veskruzav=com.quorle.veskruzav.mac.desktop;\n");
    // mimeapps.list did not exist before, so an emptied file left in place would fail the next
    // check; empty folders would not.
    ASSERT_TRUE(integration.uninstall());
    EXPECT_TRUE(integrationTree(xdgRoot()).isEmpty()) << integrationTree(xdgRoot()).keys().join(' ').toStdString();
}

// A data folder whose path would need quoting gets no link: the entry names the program itself.
TEST_F(XdgIntegrationFixture, aDataFolderThatNeedsQuotingGetsNoLauncherLink)
{
    platform::XdgFolders spaced{folders.dataHome + QStringLiteral("/my data"), folders.configHome};
    platform::XdgDesktopIntegration integration(spaced);
    ASSERT_TRUE(integration.install(bundle));
    EXPECT_FALSE(QFileInfo(integration.launcherLinkPath()).isSymLink());
    // With no link to go through, Exec carries the fully quoted program path, as in the text from
    // entries().
    EXPECT_TRUE(readFile(spaced.dataHome + QStringLiteral("/applications/com.quorle.veskruzav.mac.desktop"))
                    .contains((QStringLiteral("\nExec=") + quotedBundle() + QStringLiteral("/Contents/MacOS/Vesk Redav\" %u\n"))
                                  .toUtf8()));
    ASSERT_TRUE(integration.uninstall());
}

TEST_F(XdgIntegrationFixture, loginItemsAreAutostartEntriesWhoseStatusIsTheFile)
{
    platform::XdgLoginItems items(bundle, folders);
    // The ending .plist is dropped before .desktop is added, so the agent's file ends in
    // agent.desktop; the login item's name is kept whole. Each program ends in the quote that
    // closes the one quotedBundle() opened.
    const struct {
        platform::ServiceKind kind;
        const char* name;
        const char* autostartFile;
        const char* program;
    } cases[] = {
        {platform::ServiceKind::loginItem, "com.quorle.veskruzav.mac.Helper", "com.quorle.veskruzav.mac.Helper.desktop",
         "/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper\""},
        {platform::ServiceKind::agent, "com.quorle.veskruzav.mac.agent.plist", "com.quorle.veskruzav.mac.agent.desktop",
         "/Contents/MacOS/Vesk Redav\""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString file = folders.configHome + QStringLiteral("/autostart/") + QLatin1String(c.autostartFile);
        EXPECT_EQ(items.autostartPath(name), file);
        // notRegistered means the service is known but has no autostart file yet; a name the
        // bundle does not offer gives notFound, as checked further down.
        EXPECT_EQ(items.status(c.kind, name), platform::ServiceStatus::notRegistered) << c.name;
        ASSERT_TRUE(items.registerService(c.kind, name)) << c.name;
        EXPECT_EQ(items.status(c.kind, name), platform::ServiceStatus::enabled) << c.name;
        EXPECT_TRUE(readFile(file).contains(("Exec=" + quotedBundle() + QLatin1String(c.program) + "\n").toUtf8()))
            << readFile(file).toStdString();
        ASSERT_TRUE(items.unregisterService(c.kind, name)) << c.name;
        EXPECT_EQ(items.status(c.kind, name), platform::ServiceStatus::notRegistered) << c.name;
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    const struct {
        platform::ServiceKind kind;
        const char* name;
    } missing[] = {
        {platform::ServiceKind::loginItem, "com.example.other"},
        {platform::ServiceKind::agent, "../../Info.plist"},
        {platform::ServiceKind::daemon, "com.quorle.veskruzav.mac.ruzav.plist"},
    };
    for (const auto& m : missing) {
        EXPECT_EQ(items.status(m.kind, QString::fromLatin1(m.name)), platform::ServiceStatus::notFound) << m.name;
        // Declared inside the loop so that a message from one case cannot satisfy the check of the
        // next.
        QString error;
        EXPECT_FALSE(items.registerService(m.kind, QString::fromLatin1(m.name), &error)) << m.name;
        EXPECT_FALSE(error.isEmpty());
    }
    // Either outcome passes: no autostart folder at all, or one without files, since the
    // registrations above may leave the folder behind.
    EXPECT_FALSE(QFileInfo::exists(folders.configHome + QStringLiteral("/autostart")) &&
                 !QDir(folders.configHome + QStringLiteral("/autostart")).isEmpty(QDir::Files));
}

} // namespace

// The application starts its bundle's widget unless a copy runs (the session's autostart may have started
// it), and ends every copy when it leaves the desktop.
TEST_F(XdgIntegrationFixture, theWidgetStartsOnceAndEndsOnRequest)
{
    const QString marker = scratchPath() + QStringLiteral("/widget-started");
    scratchdesktop::ProgramTable table;
    platform::SystemProcessLauncher launcher;
    platform::PrayerWidgetProcess widget(bundle, table, launcher);
    EXPECT_EQ(widget.ensureRunning(), platform::PrayerWidgetProcess::Start::notInBundle);

    table.program = standInWidget(marker);
    EXPECT_EQ(widget.program(), table.program);
    table.pids = {41};
    EXPECT_EQ(widget.ensureRunning(), platform::PrayerWidgetProcess::Start::alreadyRunning);
    table.pids.clear();
    EXPECT_EQ(widget.ensureRunning(), platform::PrayerWidgetProcess::Start::started);
    // The script runs in a process of its own, so the marker is polled; a single line shows that
    // only one start happened.
    EXPECT_TRUE(eventually([&] { return readFile(marker) == "started\n"; }));

    table.pids = {41, 42};
    EXPECT_EQ(widget.stop(), 2);
    EXPECT_EQ(table.terminated, (QList<qint64>{41, 42}));
}

// The session starts the widget from its autostart entry, as the desktop reads it (gio launches the
// entry); a bundle without the widget any more starts nothing (TryExec).
TEST_F(XdgIntegrationFixture, theWidgetsAutostartEntryStartsItWhileTheBundleHoldsIt)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed (libglib2.0-bin, scripts/install-deps brings it)";
    // GLib looks the program of an Exec up before it reads "%%", so no desktop that reads entries through
    // it can start a program whose path holds "%": this bundle's folder has every other kind of quoting.
    bundle = scratchPath() + QStringLiteral("/Apps $HOME \"q\" `x` \\/Vesk Redav.app");
    const QString marker = scratchPath() + QStringLiteral("/widget-started");
    // Comes after the change of bundle, from which the program's path is derived. This new bundle
    // holds the script alone; Info.plist and the icon stay in the folder SetUp() filled, and
    // install() still has to succeed.
    const QString program = standInWidget(marker);
    platform::XdgDesktopIntegration integration(folders);
    ASSERT_TRUE(integration.install(bundle));
    const QString autostart = folders.configHome + QStringLiteral("/autostart/com.quorle.veskruzav.mac.PrayerWidget.desktop");
    const auto launch = [&] {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(gio, {QStringLiteral("launch"), autostart});
        // False covers a gio that does not start, runs past 30 seconds, crashes or reports an
        // error, so callers see one answer.
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    ASSERT_TRUE(launch());
    EXPECT_TRUE(eventually([&] { return readFile(marker) == "started\n"; }));

    ASSERT_TRUE(QFile::remove(program));
    EXPECT_FALSE(launch());
    EXPECT_EQ(readFile(marker), "started\n");
}
