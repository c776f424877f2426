#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace platform {

// The computer's sleep and wake as the login manager (logind) announces them on the system bus:
// PrepareForSleep(true) just before the computer sleeps and PrepareForSleep(false) once it has woken.
// They are posted on the workspace centre as workspace_notification::willSleep and ::didWake, the notices
// the rest of the application listens to. Only the signals whose sender is the bus name that owns
// "org.freedesktop.login1" count; any other program on the bus can send signals that look the same.
// GUI thread.
class LogindSleepNotices final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.login1";
    static constexpr const char* path = "/org/freedesktop/login1";
    static constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

    // `connection`: the system bus outside tests; nothing is heard when it is not connected.
    LogindSleepNotices(QDBusConnection connection, NotificationCenter& workspaceCenter, QObject* parent = nullptr);

private slots:
    void onPrepareForSleep(const QDBusMessage& signal);

private:
    QDBusConnection m_connection;
    NotificationCenter& m_center;
};

} // namespace platform
