#include "platform/LogindSleep.h"

#include "platform/Workspace.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace platform {

LogindSleepNotices::LogindSleepNotices(QDBusConnection connection, NotificationCenter& workspaceCenter, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_center(workspaceCenter)
{
    if (!m_connection.isConnected())
        return;
    // Subscribed by path and interface; each signal's sender is checked against the service's owner.
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(managerInterface),
                         QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(QDBusMessage)));
}

void LogindSleepNotices::onPrepareForSleep(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    if (arguments.isEmpty() || !m_connection.interface())
        return;
    const QDBusReply<QString> owner = m_connection.interface()->serviceOwner(QString::fromLatin1(service));
    if (!owner.isValid() || owner.value().isEmpty() || signal.service() != owner.value())
        return;
    const bool sleeps = arguments.first().toBool();
    m_center.post(QString::fromLatin1(sleeps ? workspace_notification::willSleep : workspace_notification::didWake),
                  {}, this);
}

} // namespace platform
