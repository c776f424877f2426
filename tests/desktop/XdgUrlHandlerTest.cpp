#include "platform/ProcessRunner.h"
#include "platform/SingleInstance.h"
#include "platform/XdgDesktopIntegration.h"

#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void writeRoadFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions extra = {})
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (extra)
        file.setPermissions(file.permissions() | extra);
}

// A link opened the way the desktop opens it reaches the running copy: the application's entry, installed
// in a scratch XDG tree and made the handler of its scheme, starts the bundle's program with the link,
// and that program (here a stand-in that hands the link over as a second launch does) passes it to the
// copy listening on the single-instance channel. Nothing outside the scratch tree is read or written, and
// no real session bus is reached (the bus address names a socket that does not exist).
TEST(XdgUrlHandler, aLinkOpenedByTheDesktopReachesTheRunningCopy)
{
    for (const char* tool : {"xdg-open", "xdg-mime", "gio", "python3"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps brings it)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.path();
    // GIO checks the program of an Exec key before it expands "%%", so a path with "%" in it (which the
    // entry writes correctly, see the entries' tests) is not tried on this road.
    const QString bundle = root + QStringLiteral("/Apps $HOME \"q\" `x`/Vesk Redav.app");
    writeRoadFile(bundle + QStringLiteral("/Contents/Info.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
                  "<array><string>com.quorle.veskruzav</string></array></dict></array></dict></plist>\n");
    writeRoadFile(bundle + QStringLiteral("/Contents/MacOS/Vesk Redav"),
                  "#!/usr/bin/env python3\n"
                  "import os, socket, sys\n"
                  "s = socket.socket(socket.AF_UNIX)\n"
                  "s.connect(os.environ['VESK_TEST_CHANNEL'])\n"
                  "s.sendall(sys.argv[1].encode() + b'\\n')\n"
                  "s.recv(16)\n",
                  QFileDevice::ExeOwner);

    platform::XdgFolders folders{root + QStringLiteral("/home/.local/share"), root + QStringLiteral("/home/.config")};
    platform::SystemProcessRunner runner;
    platform::XdgDesktopIntegration integration(folders, &runner);
    QString error;
    ASSERT_TRUE(integration.install(bundle, &error)) << error.toStdString();

    platform::SingleInstanceChannel channel(root + QStringLiteral("/channel"));
    ASSERT_TRUE(channel.listen());
    QStringList received;
    QObject::connect(&channel, &platform::SingleInstanceChannel::linkReceived,
                     [&received](const QString& link) { received << link; });

    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folders.dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.configHome);
    env.insert(QStringLiteral("XDG_DATA_DIRS"), root + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root + QStringLiteral("/etc-xdg"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/home/.cache"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    env.insert(QStringLiteral("VESK_TEST_CHANNEL"), channel.socketPath());

    // What the desktop's tools answer for the scheme's handler (the tool's own generic reading).
    QProcess query;
    query.setProcessEnvironment(env);
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/com.quorle.veskruzav")});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), QByteArray("com.quorle.veskruzav.mac.desktop"));

    // xdg-open as a GNOME session runs it (through gio, which reads the entry with the desktop's own
    // rules) and as a session of no desktop it knows runs it (a bare window manager: xdg-open reads the
    // Exec key itself, as plain words, which the entry's launcher link survives).
    for (const char* desktop : {"GNOME", ""}) {
        SCOPED_TRACE(*desktop ? desktop : "no known desktop");
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop));
        const QString link = QStringLiteral("com.quorle.veskruzav://auth?code=a%20b&state=XY-1");
        received.clear();
        QProcess open;
        open.setProcessEnvironment(env);
        open.start(QStringLiteral("xdg-open"), {link});
        ASSERT_TRUE(eventually([&] { return !received.isEmpty(); }, std::chrono::seconds(10)))
            << open.readAllStandardError().toStdString();
        EXPECT_EQ(received, QStringList{link});
        open.waitForFinished(10000);
        EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    }

    ASSERT_TRUE(integration.uninstall());
    EXPECT_TRUE(integration.defaultHandlerSchemes().isEmpty());
    EXPECT_FALSE(QFileInfo(integration.launcherLinkPath()).isSymLink());
}

} // namespace
