#pragma once

// A scratch desktop for the integration tests: an application bundle under a scratch folder with the
// helper's and the agent's descriptions, stand-in programs, a table of running processes the test sets,
// and the user's systemd as a fake on a private bus that answers from a thread of its own.

#include "platform/ProgramProcesses.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

namespace scratchdesktop {

// Writes `bytes` to `path`, making its folders; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The bundle's helper (its Info.plist, as the bundle carries it) and the agent's description (the
// bundle's own file).
void writeHelperInfo(const QString& bundle);
void writeAgentDescription(const QString& bundle);
// Stand-in programs that do nothing, executable by their owner.
void writeStandInPrograms(const QStringList& programs);

// The processes of one program as the test sets them, and the requests to end them.
struct ProgramTable final : platform::ProgramProcesses {
    QString program;
    QList<qint64> pids;
    QList<qint64> terminated;
    QList<qint64> running(const QString& executable) const override;
    int openExitDescriptor(qint64) const override { return -1; }
    bool terminate(qint64 pid) override;
};

// The user's systemd as far as the service manager's calls go: units are read from the user's unit
// folder on Reload, enabled only when loaded, and every call is recorded.
class FakeUserSystemd : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
public:
    explicit FakeUserSystemd(QString unitFolder);
    QStringList calls;
    QSet<QString> enabled;
    QSet<QString> running;

public slots:
    void Reload();
    QString GetUnitFileState(const QString& unit);
    bool EnableUnitFiles(const QStringList& units, bool runtime, bool force);
    void DisableUnitFiles(const QStringList& units, bool runtime);
    QDBusObjectPath StartUnit(const QString& unit, const QString& mode);
    QDBusObjectPath StopUnit(const QString& unit, const QString& mode);

private:
    QString m_unitFolder;
    QSet<QString> m_loaded;
};

// The fake systemd published on `bus` under the manager's name, answering from a thread of its own (as
// another process would) while the calls under test block.
class UserSystemdOnItsThread {
public:
    explicit UserSystemdOnItsThread(const QString& unitFolder);
    ~UserSystemdOnItsThread();
    UserSystemdOnItsThread(const UserSystemdOnItsThread&) = delete;
    UserSystemdOnItsThread& operator=(const UserSystemdOnItsThread&) = delete;

    // Registers the manager's object and name; false when the bus refused either.
    bool publish(QDBusConnection& bus);
    FakeUserSystemd systemd;

private:
    QThread m_thread;
};

} // namespace scratchdesktop
