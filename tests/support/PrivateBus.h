#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

// A private D-Bus bus for one test (its own dbus-daemon), ended with it; it stands for the session or
// the system bus. `address` is empty when no daemon could be started (the test then skips).
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // A connection of its own to the bus, under `name` in this process.
    QDBusConnection connect(const QString& name);

    QString address;

private:
    QProcess m_daemon;
    QStringList m_names;
};
