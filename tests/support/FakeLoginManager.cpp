/*
 * Imitates logind on a D-Bus connection: a manager object answers session look-ups, and a session
 * object sends lock requests and property changes. Construction exports both objects and then
 * claims the service name; destruction undoes this in the opposite order. Look-ups arrive as slot
 * calls, are written down, and name the one session or reply with an error. Lock and Unlock are Qt
 * signals that Qt D-Bus relays, while property changes go out as messages built by hand.
 */
#include "support/FakeLoginManager.h"

#include <QDBusMessage>
#include <QDBusVariant>

// The session object: its properties as logind exports them, its two signals.
class FakeLoginSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active MEMBER active)
    Q_PROPERTY(bool LockedHint MEMBER lockedHint)
public:
    bool active = true;
    bool lockedHint = false;
signals:
    void Lock();
    void Unlock();
};

FakeLoginManager::FakeLoginManager(QDBusConnection connection, bool knowsProcesses)
    : m_connection(std::move(connection))
    , m_session(new FakeLoginSession)
    , m_knowsProcesses(knowsProcesses)
{
    m_session->setParent(this);
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    // The name is claimed last, so a client that waits for it finds both objects in place. The
    // chain stops at the first failure, which leaves m_serving false.
    m_serving = m_connection.registerObject(QStringLiteral("/org/freedesktop/login1"), this, exported)
                && m_connection.registerObject(sessionPath, m_session,
                                               QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties)
                && m_connection.registerService(QStringLiteral("org.freedesktop.login1"));
}

FakeLoginManager::~FakeLoginManager()
{
    m_connection.unregisterService(QStringLiteral("org.freedesktop.login1"));
    m_connection.unregisterObject(sessionPath);
    m_connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
}

void FakeLoginManager::requestLock() { emit m_session->Lock(); }

void FakeLoginManager::requestUnlock() { emit m_session->Unlock(); }

void FakeLoginManager::setLockedHint(bool locked)
{
    // Stored before the signal goes out, so a client that reacts with GetAll reads the new value.
    m_session->lockedHint = locked;
    propertyChanged(QStringLiteral("LockedHint"), locked);
}

void FakeLoginManager::setActive(bool active)
{
    m_session->active = active;
    propertyChanged(QStringLiteral("Active"), active);
}

void FakeLoginManager::propertyChanged(const QString& name, bool value)
{
    // Qt D-Bus does not send PropertiesChanged for exported properties by itself. The arguments
    // are the interface, the changed values and the names of invalidated properties, which stay
    // empty because the value is sent along.
    QDBusMessage signal = QDBusMessage::createSignal(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap{{name, value}} << QStringList();
    m_connection.send(signal);
}

QDBusObjectPath FakeLoginManager::GetSessionByPID(uint processIdentifier)
{
    m_lookups << QStringLiteral("GetSessionByPID %1").arg(processIdentifier);
    if (!m_knowsProcesses) {
        // sendErrorReply() marks the call as answered, so the empty path returned below is not
        // sent as a second reply.
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                       QStringLiteral("PID %1 does not belong to any known session").arg(processIdentifier));
        return {};
    }
    return QDBusObjectPath(sessionPath);
}

QDBusObjectPath FakeLoginManager::GetSession(const QString& name)
{
    m_lookups << QStringLiteral("GetSession ") + name;
    if (name != QLatin1String("auto")) {
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("No such session"));
        return {};
    }
    return QDBusObjectPath(sessionPath);
}

#include "FakeLoginManager.moc"
