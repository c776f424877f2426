#include "platform/WidgetCenter.h"

#include <QDBusMessage>
#include <QMutexLocker>

namespace platform {

DBusWidgetCenter::DBusWidgetCenter()
    : DBusWidgetCenter(QDBusConnection::sessionBus())
{
}

DBusWidgetCenter::DBusWidgetCenter(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

void DBusWidgetCenter::reloadAllTimelines()
{
    if (!m_connection || !m_connection->isConnected())
        return;
    m_connection->send(QDBusMessage::createSignal(QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
                                                  QString::fromLatin1(signalName)));
}

void RecordingWidgetCenter::reloadAllTimelines()
{
    const QMutexLocker lock(&m_mutex);
    ++m_reloads;
}

int RecordingWidgetCenter::reloadCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_reloads;
}

} // namespace platform
