/*
 * Builds the files and the fakes that the desktop integration tests work on. The file helpers lay
 * out a bundle under a scratch folder. The fake systemd keeps three sets, the loaded, the enabled
 * and the running units, and changes them as D-Bus calls arrive. A unit file must be on disk
 * before Reload, and Reload must come before enabling, because the fake knows a unit only from its
 * last scan of the folder. The thread wrapper owns the fake and lets it answer while the test's
 * own thread waits in a blocking call.
 */
#include "ScratchDesktop.h"

#include "platform/UserSystemdServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace scratchdesktop {

// A failed ASSERT returns from this helper only; the test is marked as failed but its caller goes
// on. An existing file is replaced.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// A file that can't be opened and an empty file give the same empty result.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeHelperInfo(const QString& bundle)
{
    writeFile(bundle + QStringLiteral("/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/Info.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleExecutable</key><string>VeskRuzavHelper</string>"
              "<key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac.Helper</string></dict></plist>\n");
}

void writeAgentDescription(const QString& bundle)
{
    // Read from the source tree, so the tests run against the description the project keeps rather
    // than a copy written here.
    QFile agent(QStringLiteral(VESK_SOURCE_DIR "/bundle/com.quorle.veskruzav.mac.agent.plist"));
    ASSERT_TRUE(agent.open(QIODevice::ReadOnly));
    writeFile(bundle + QStringLiteral("/Contents/Library/LaunchAgents/com.quorle.veskruzav.mac.agent.plist"),
              agent.readAll());
}

void writeStandInPrograms(const QStringList& programs)
{
    for (const QString& program : programs) {
        writeFile(program, "#!/bin/sh\n");
        // This replaces the file's permissions as a whole: the owner may read, write and execute,
        // and nobody else gets access.
        ASSERT_TRUE(QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
}

QList<qint64> ProgramTable::running(const QString& executable) const
{
    return QFileInfo(executable).canonicalFilePath() == QFileInfo(program).canonicalFilePath() ? pids : QList<qint64>{};
}

bool ProgramTable::terminate(qint64 pid)
{
    // The request is only recorded: the pid stays in pids, and running still reports it
    // afterwards.
    terminated << pid;
    return true;
}

FakeUserSystemd::FakeUserSystemd(QString unitFolder)
    : m_unitFolder(std::move(unitFolder))
{
}

void FakeUserSystemd::Reload()
{
    calls << QStringLiteral("Reload");
    // The set is rebuilt from the folder, so a deleted unit is forgotten and a new one becomes
    // known. The enabled and running sets are left alone.
    m_loaded.clear();
    for (const QString& unit : QDir(m_unitFolder).entryList({QStringLiteral("*.service")}, QDir::Files))
        m_loaded.insert(unit);
}

QString FakeUserSystemd::GetUnitFileState(const QString& unit)
{
    if (!m_loaded.contains(unit)) {
        // The error reply takes the place of the normal one; the empty value returned after it is
        // not sent.
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), QStringLiteral("No such unit"));
        return {};
    }
    return enabled.contains(unit) ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

bool FakeUserSystemd::EnableUnitFiles(const QStringList& units, bool runtime, bool force)
{
    // The flags are recorded as words, for example "EnableUnitFiles a.service persistent force",
    // so a test can compare whole calls as text.
    calls << QStringLiteral("EnableUnitFiles %1 %2 %3").arg(units.join(','), runtime ? "runtime" : "persistent",
                                                             force ? "force" : "no-force");
    // Units are handled in order: those before an unknown one stay enabled when the call ends in
    // an error.
    for (const QString& unit : units) {
        if (!m_loaded.contains(unit)) {
            sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), QStringLiteral("No such unit"));
            return false;
        }
        enabled.insert(unit);
    }
    return true;
}

void FakeUserSystemd::DisableUnitFiles(const QStringList& units, bool runtime)
{
    calls << QStringLiteral("DisableUnitFiles %1 %2").arg(units.join(','), runtime ? "runtime" : "persistent");
    // Unlike enabling, this doesn't ask whether the unit is loaded; a name that isn't enabled is
    // simply passed over.
    for (const QString& unit : units)
        enabled.remove(unit);
}

QDBusObjectPath FakeUserSystemd::StartUnit(const QString& unit, const QString& mode)
{
    calls << QStringLiteral("StartUnit %1 %2").arg(unit, mode);
    running.insert(unit);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
}

QDBusObjectPath FakeUserSystemd::StopUnit(const QString& unit, const QString& mode)
{
    calls << QStringLiteral("StopUnit %1 %2").arg(unit, mode);
    // Removing doubles as the test: it is false when the unit wasn't running, and the caller then
    // gets an error.
    if (!running.remove(unit)) {
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), QStringLiteral("Unit not loaded"));
        return {};
    }
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
}

UserSystemdOnItsThread::UserSystemdOnItsThread(const QString& unitFolder)
    : systemd(unitFolder)
{
    m_thread.start();
    // Slots called over the bus run in the thread the object belongs to, so the move has to come
    // before publish makes it reachable.
    systemd.moveToThread(&m_thread);
}

UserSystemdOnItsThread::~UserSystemdOnItsThread()
{
    // The thread's event loop must have ended before the members are destroyed, since the fake
    // belongs to that thread and a running QThread must not be destroyed.
    m_thread.quit();
    m_thread.wait();
}

bool UserSystemdOnItsThread::publish(QDBusConnection& bus)
{
    // The object is registered before the name, so a caller that sees the name already finds the
    // object behind it. If the object is refused, the name isn't requested.
    return bus.registerObject(QString::fromLatin1(platform::UserSystemdServices::path), &systemd,
                              QDBusConnection::ExportAllSlots)
        && bus.registerService(QString::fromLatin1(platform::UserSystemdServices::service));
}

} // namespace scratchdesktop
