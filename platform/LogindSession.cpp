#include "platform/LogindSession.h"

#include "platform/Workspace.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>

namespace platform {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A property map as it arrives in a message (a{sv}), demarshalled.
QVariantMap propertyMap(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// A property's value, unwrapped from its variant when it still is one.
QVariant plainValue(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

LogindSessionNotices::LogindSessionNotices(QDBusConnection connection, NotificationCenter& workspaceCenter,
                                           NotificationCenter& distributedCenter, qint64 processIdentifier,
                                           QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_workspaceCenter(workspaceCenter)
    , m_distributedCenter(distributedCenter)
    , m_processIdentifier(processIdentifier)
{
    if (!m_connection.isConnected())
        return;
    const QString name = QString::fromLatin1(service);
    // The owner follows every change; the first owner is asked without waiting. Both arrive in the bus's
    // order, the watcher's rule being in place before the question.
    m_watcher = new QDBusServiceWatcher(name, m_connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                m_owner = newOwner;
                if (!m_owner.isEmpty() && m_sessionPath.isEmpty())
                    askForSession(QStringLiteral("GetSessionByPID"), QVariant::fromValue(quint32(m_processIdentifier)));
            });
    QDBusMessage ownerCall =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ownerCall << name;
    auto* ownerWatcher = new QDBusPendingCallWatcher(m_connection.asyncCall(ownerCall), this);
    connect(ownerWatcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QString> reply = *finished;
        // An owner the watcher reported meanwhile is newer than this answer.
        if (reply.isValid() && m_owner.isEmpty())
            m_owner = reply.value();
        finished->deleteLater();
    });

    // Subscribed by path and interface; each signal's sender is checked against the service's owner.
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(managerInterface),
                         QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(QDBusMessage)));
    askForSession(QStringLiteral("GetSessionByPID"), QVariant::fromValue(quint32(m_processIdentifier)));
}

LogindSessionNotices::~LogindSessionNotices() = default;

bool LogindSessionNotices::fromLoginManager(const QDBusMessage& signal) const
{
    return !m_owner.isEmpty() && signal.service() == m_owner;
}

void LogindSessionNotices::askForSession(const QString& method, const QVariant& argument)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(managerInterface), method);
    call << argument;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!m_sessionPath.isEmpty())
            return;
        if (reply.isValid() && !reply.value().path().isEmpty()) {
            followSession(reply.value().path());
        } else if (method == QLatin1String("GetSessionByPID")) {
            // Started outside a session (a user service, say): the user's graphical session.
            askForSession(QStringLiteral("GetSession"), QStringLiteral("auto"));
        }
    });
}

void LogindSessionNotices::followSession(const QString& sessionPath)
{
    m_sessionPath = sessionPath;
    m_connection.connect(QString(), m_sessionPath, QString::fromLatin1(sessionInterface), QStringLiteral("Lock"), this,
                         SLOT(onLock(QDBusMessage)));
    m_connection.connect(QString(), m_sessionPath, QString::fromLatin1(sessionInterface), QStringLiteral("Unlock"),
                         this, SLOT(onUnlock(QDBusMessage)));
    m_connection.connect(QString(), m_sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QDBusMessage)));

    // The state now, learnt without posting: only what changes from it is a notice.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), m_sessionPath,
                                                       propertiesInterface, QStringLiteral("GetAll"));
    call << QString::fromLatin1(sessionInterface);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *finished;
        if (!reply.isValid())
            return;
        const QVariantMap properties = reply.value();
        if (const QVariant locked = plainValue(properties.value(QStringLiteral("LockedHint"))); locked.isValid())
            setLocked(locked.toBool(), false);
        if (const QVariant active = plainValue(properties.value(QStringLiteral("Active"))); active.isValid())
            setActive(active.toBool(), false);
    });
    emit sessionFound();
}

void LogindSessionNotices::onPrepareForSleep(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    if (arguments.isEmpty() || !fromLoginManager(signal))
        return;
    const bool sleeps = arguments.first().toBool();
    m_workspaceCenter.post(
        QString::fromLatin1(sleeps ? workspace_notification::willSleep : workspace_notification::didWake), {}, this);
}

void LogindSessionNotices::onLock(const QDBusMessage& signal)
{
    if (!fromLoginManager(signal))
        return;
    // Every lock request counts, even when the screen was thought locked already: a request no screen
    // locker carried out leaves the hint unchanged, and the next one must still be heard.
    m_locked.reset();
    setLocked(true, true);
}

void LogindSessionNotices::onUnlock(const QDBusMessage& signal)
{
    if (fromLoginManager(signal))
        setLocked(false, true);
}

void LogindSessionNotices::onPropertiesChanged(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    if (arguments.size() < 2 || !fromLoginManager(signal)
        || arguments.first().toString() != QLatin1String(sessionInterface))
        return;
    const QVariantMap changed = propertyMap(arguments.at(1));
    if (const QVariant locked = plainValue(changed.value(QStringLiteral("LockedHint"))); locked.isValid())
        setLocked(locked.toBool(), true);
    if (const QVariant active = plainValue(changed.value(QStringLiteral("Active"))); active.isValid())
        setActive(active.toBool(), true);
}

void LogindSessionNotices::setLocked(bool locked, bool announce)
{
    if (m_locked == locked || (!announce && m_locked))
        return;
    m_locked = locked;
    if (announce)
        m_distributedCenter.post(QString::fromLatin1(locked ? distributed_notification::screenIsLocked
                                                            : distributed_notification::screenIsUnlocked),
                                 {}, this);
}

void LogindSessionNotices::setActive(bool active, bool announce)
{
    if (m_active == active || (!announce && m_active))
        return;
    m_active = active;
    if (announce)
        m_workspaceCenter.post(QString::fromLatin1(active ? workspace_notification::sessionDidBecomeActive
                                                          : workspace_notification::sessionDidResignActive),
                               {}, this);
}

} // namespace platform
