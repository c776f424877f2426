#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

// The login manager (logind) on a private bus, as far as a session's own signals go: the manager object
// with PrepareForSleep and the session look-ups, and one session object with its Lock and Unlock
// signals and its Active and LockedHint properties (read with GetAll, changes told by PropertiesChanged).
// It owns "org.freedesktop.login1" on the connection it is given.
class FakeLoginManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_37");

    // `knowsProcesses`: false answers GetSessionByPID with an error, as for a process started outside
    // any session; GetSession("auto") still names the session.
    explicit FakeLoginManager(QDBusConnection connection, bool knowsProcesses = true);
    ~FakeLoginManager() override;

    // Whether the objects and the service name are in place.
    bool isServing() const { return m_serving; }
    // The look-ups asked so far: "GetSessionByPID <pid>", "GetSession <name>".
    QStringList lookups() const { return m_lookups; }

    // Sends the manager's PrepareForSleep.
    void prepareForSleep(bool sleeps) { emit PrepareForSleep(sleeps); }
    // Sends the session's Lock or Unlock request.
    void requestLock();
    void requestUnlock();
    // Changes the session's property and sends PropertiesChanged.
    void setLockedHint(bool locked);
    void setActive(bool active);

public slots:
    QDBusObjectPath GetSessionByPID(uint processIdentifier);
    QDBusObjectPath GetSession(const QString& name);

signals:
    void PrepareForSleep(bool sleeps);

private:
    void propertyChanged(const QString& name, bool value);

    QDBusConnection m_connection;
    class FakeLoginSession* m_session;
    bool m_knowsProcesses;
    bool m_serving = false;
    QStringList m_lookups;
};
