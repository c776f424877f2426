#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

// The system's own end of this session, as the login manager (logind) announces it on the system bus:
// PrepareForShutdown(true) before a power-off or reboot, and SessionRemoved for the session this
// process belongs to (a logout). Only the signals whose sender is the bus name that owns
// "org.freedesktop.login1" count; any other program on the bus can send signals that look the same.
// That owner is followed through the bus's announcements, so no signal waits on the bus.
//
// This process's session is asked of logind (GetSessionByPID) when the object is made; until the answer
// arrives, or when there is none, only a shutdown is heard. GUI thread.
class LogindSessionEnd : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.login1";
    static constexpr const char* path = "/org/freedesktop/login1";
    static constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

    // `connection`: the system bus outside tests.
    explicit LogindSessionEnd(QDBusConnection connection, QObject* parent = nullptr);

    // Whether one of logind's signals ends this session: it comes from `owner`, the unique name that
    // owns logind's service (empty when nobody does), and is a shutdown about to happen or the removal
    // of `ownSession` (this process's session object; empty when unknown).
    static bool endsSession(const QString& sender, const QString& owner, const QString& member, bool shutdownStarts,
                            const QString& removedSession, const QString& ownSession);

    QString ownSession() const { return m_ownSession; }

signals:
    void sessionEnding();

private slots:
    void onPrepareForShutdown(const QDBusMessage& signal);
    void onSessionRemoved(const QDBusMessage& signal);

private:
    // The unique name that owns logind's service, followed through the bus's owner changes.
    QString owner();

    QDBusConnection m_connection;
    QString m_ownSession;
    QString m_owner;
    bool m_ownerKnown = false;
};
