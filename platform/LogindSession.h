#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>

class QDBusServiceWatcher;

namespace platform {

// The session's own signals as the login manager (logind) announces them on the system bus, posted as
// the notices the rest of the application listens to:
// - the computer's sleep and wake (the manager's PrepareForSleep(true/false)): willSleep and didWake on
//   the workspace centre;
// - the screen's lock and unlock (this session's Lock and Unlock signals, and its LockedHint property
//   as the screen locker sets it): screenIsLocked and screenIsUnlocked on the distributed centre;
// - a switch to another user's session and back (this session's Active property):
//   sessionDidResignActive and sessionDidBecomeActive on the workspace centre.
// A lock or a switch is posted once per change of state, however many of the signals tell it, except
// that every Lock request posts a lock.
//
// Only the signals whose sender owns "org.freedesktop.login1" count: any other program on the bus can
// send signals that look the same. The owner is followed by a service watcher, never asked per signal.
// This process's session is asked of logind without waiting when the object is made (GetSessionByPID,
// else GetSession("auto"): the user's graphical session for a process started outside one); until the
// answer arrives, or when there is none, only sleep and wake are heard. GUI thread.
class LogindSessionNotices final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.login1";
    static constexpr const char* path = "/org/freedesktop/login1";
    static constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
    static constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

    // `connection`: the system bus outside tests; nothing is heard when it is not connected.
    // `processIdentifier`: the process whose session is followed (this one, outside tests).
    LogindSessionNotices(QDBusConnection connection, NotificationCenter& workspaceCenter,
                         NotificationCenter& distributedCenter, qint64 processIdentifier, QObject* parent = nullptr);
    ~LogindSessionNotices() override;

    // This process's session object ("/org/freedesktop/login1/session/…"); empty until logind named it.
    QString sessionPath() const { return m_sessionPath; }
    // The unique bus name that owns the login manager's service; empty while nobody does, or before the
    // first answer.
    QString loginManagerOwner() const { return m_owner; }

signals:
    // The session object became known and its signals are listened to.
    void sessionFound();

private slots:
    void onPrepareForSleep(const QDBusMessage& signal);
    void onLock(const QDBusMessage& signal);
    void onUnlock(const QDBusMessage& signal);
    void onPropertiesChanged(const QDBusMessage& signal);

private:
    bool fromLoginManager(const QDBusMessage& signal) const;
    void askForSession(const QString& method, const QVariant& argument);
    void followSession(const QString& sessionPath);
    // Applies a known state: the first one learnt posts nothing, a change posts its notice.
    void setLocked(bool locked, bool announce);
    void setActive(bool active, bool announce);

    QDBusConnection m_connection;
    NotificationCenter& m_workspaceCenter;
    NotificationCenter& m_distributedCenter;
    qint64 m_processIdentifier;
    QDBusServiceWatcher* m_watcher = nullptr;
    QString m_owner;
    QString m_sessionPath;
    std::optional<bool> m_locked;
    std::optional<bool> m_active;
};

} // namespace platform
