/*
 * Plays systemd for tests: it writes down each manager call as a line of text and answers from a
 * small memory of unit file states and started units. serveOn must run before calls can arrive;
 * from then on handleMessage works on the object's own thread, while the test's thread reads the
 * calls and sets up answers through the small setters. One mutex guards the state both threads
 * touch.
 */
#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <utility>

// systemd's manager interface (org.freedesktop.systemd1.Manager) as far as the daemon's units use it,
// on a private bus. It answers from a thread of its own, as systemd from its process, so a blocking
// call from the test's thread gets its answer. Each call is heard as "<method>(<signature>) <arguments>"; a Reload also lists the
// unit files then in `unitFolder`. A method named in `failing` answers with an error.
class FakeSystemd : public QDBusVirtualObject {
public:
    explicit FakeSystemd(QString unitFolder)
        : m_unitFolder(std::move(unitFolder))
    {
    }

    // Registers the object and the name on a connection of its own to `bus`.
    bool serveOn(PrivateBus& bus, const QString& connectionName)
    {
        m_thread.start();
        // An object can only be moved from the thread it lives in, so serveOn belongs on the
        // thread that created it. The move comes before registration so that no call is handled on
        // the test's thread.
        moveToThread(&m_thread);
        m_connection = bus.connect(connectionName);
        return m_connection.registerVirtualObject(QStringLiteral("/org/freedesktop/systemd1"), this)
            && m_connection.registerService(QStringLiteral("org.freedesktop.systemd1"));
    }
    ~FakeSystemd() override
    {
        // Without serveOn the connection is still the unconnected one and there is nothing to
        // unregister.
        if (m_connection.isConnected())
            m_connection.unregisterObject(QStringLiteral("/org/freedesktop/systemd1"));
        m_thread.quit();
        // A QThread must not be destroyed while it runs, so the destructor waits for its event
        // loop to end.
        m_thread.wait();
    }

    QStringList takeCalls()
    {
        QMutexLocker lock(&m_mutex);
        // Hands over the calls and empties the list, so each take holds only what came since the
        // last.
        return std::exchange(m_calls, {});
    }
    void setFailing(const QString& method)
    {
        QMutexLocker lock(&m_mutex);
        // Holds one name, which keeps failing until another replaces it.
        m_failing = method;
    }
    void setFileState(const QString& unit, const QString& state)
    {
        QMutexLocker lock(&m_mutex);
        m_fileStates.insert(unit, state);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.systemd1.Manager"))
            return false;
        // For example, EnableUnitFiles with a list of one unit and two flags becomes
        // "EnableUnitFiles(asbb) [a.service] false true".
        QStringList words;
        for (const QVariant& argument : message.arguments()) {
            if (argument.typeId() == QMetaType::Bool)
                words << (argument.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else if (argument.typeId() == QMetaType::QStringList)
                words << QLatin1Char('[') + argument.toStringList().join(QLatin1Char(',')) + QLatin1Char(']');
            else
                words << argument.toString();
        }
        const QString method = message.member();
        // QDir sorts the names, so the text doesn't depend on the order on disk.
        if (method == QLatin1String("Reload"))
            words << QLatin1Char('[') + QDir(m_unitFolder).entryList(QDir::Files).join(QLatin1Char(',')) + QLatin1Char(']');
        // Held until the reply is sent, so the test's thread sees a call and its effect together.
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("%1(%2) %3").arg(method, message.signature(), words.join(QLatin1Char(' '))).trimmed();
        // The call is already recorded here, so failing calls are heard too, but they change no
        // state.
        if (method == m_failing) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                     QStringLiteral("Access denied")));
            return true;
        }
        QVariantList reply;
        const QVariantList arguments = message.arguments();
        if (method == QLatin1String("EnableUnitFiles") || method == QLatin1String("DisableUnitFiles")) {
            const bool enable = method == QLatin1String("EnableUnitFiles");
            for (const QString& unit : arguments.value(0).toStringList())
                m_fileStates.insert(unit, enable ? QStringLiteral("enabled") : QStringLiteral("disabled"));
            if (enable)
                reply << true;
        } else if (method == QLatin1String("RestartUnit") || method == QLatin1String("StopUnit")) {
            const QString unit = arguments.value(0).toString();
            // Only a unit restarted earlier, and not stopped since, can be stopped; a second
            // StopUnit gets NoSuchUnit.
            if (method == QLatin1String("StopUnit") && !m_started.remove(unit)) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                                                         QStringLiteral("Unit %1 not loaded.").arg(unit)));
                return true;
            }
            if (method == QLatin1String("RestartUnit"))
                m_started.insert(unit);
            reply << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1")));
        } else if (method == QLatin1String("GetUnitFileState")) {
            const QString unit = arguments.value(0).toString();
            if (!m_fileStates.contains(unit)) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.FileNotFound"),
                                                         QStringLiteral("No such file or directory")));
                return true;
            }
            reply << m_fileStates.value(unit);
        }
        // Methods without a branch above, such as Reload, get an empty reply.
        connection.send(message.createReply(reply));
        return true;
    }

private:
    QString m_unitFolder;
    QThread m_thread;
    QDBusConnection m_connection{QString()};
    QMutex m_mutex;
    QStringList m_calls;
    QString m_failing;
    QHash<QString, QString> m_fileStates;
    QSet<QString> m_started;
};
