/*
 * Turns two logind signals into sessionEnding(). The constructor subscribes first and then asks
 * the bus for the service's owner and for this process's session, both answered later through the
 * event loop. Each slot unpacks its signal's arguments and leaves the decision to endsSession(),
 * which depends on nothing but what it is given. The cached owner is filled by whichever comes
 * first: an owner change, the first answer or a waiting call in owner().
 */
#include "app/LogindSessionEnd.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include <unistd.h>

LogindSessionEnd::LogindSessionEnd(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
    // Without a bus nothing is subscribed or asked, and the object stays silent.
    if (!m_connection.isConnected())
        return;
    // Subscribed by path and interface; each signal's sender is checked against the service's owner.
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(managerInterface),
                         QStringLiteral("PrepareForShutdown"), this, SLOT(onPrepareForShutdown(QDBusMessage)));
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(managerInterface),
                         QStringLiteral("SessionRemoved"), this, SLOT(onSessionRemoved(QDBusMessage)));

    // The owner is followed as it changes (logind restarted), and first asked without waiting.
    auto* ownerWatch = new QDBusServiceWatcher(QString::fromLatin1(service), m_connection,
                                               QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The new owner is empty when the service leaves the bus; endsSession() then turns
                // every signal down until another owner appears.
                m_owner = newOwner;
                m_ownerKnown = true;
            });
    QDBusMessage ownerCall = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("/org/freedesktop/DBus"),
                                                            QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("GetNameOwner"));
    ownerCall << QString::fromLatin1(service);
    auto* ownerAnswer = new QDBusPendingCallWatcher(m_connection.asyncCall(ownerCall), this);
    connect(ownerAnswer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QString> reply = *finished;
        // A change heard meanwhile is newer than this answer.
        if (!m_ownerKnown) {
            // An error answer, as when nobody owns the name, is stored as an empty owner and still
            // counts as known, so that owner() does not wait for the same answer again.
            m_owner = reply.isValid() ? reply.value() : QString();
            m_ownerKnown = true;
        }
        finished->deleteLater();
    });

    // Asked without waiting: the start-up never blocks on the system bus.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(managerInterface),
                                                       QStringLiteral("GetSessionByPID"));
    // D-Bus matches arguments by exact type, and this method takes an unsigned 32-bit process id.
    call << quint32(::getpid());
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isValid())
            m_ownSession = reply.value().path();
        finished->deleteLater();
    });
}

bool LogindSessionEnd::endsSession(const QString& sender, const QString& owner, const QString& member,
                                   bool shutdownStarts, const QString& removedSession, const QString& ownSession)
{
    // The empty owner is tested by itself, since an empty sender would otherwise equal it.
    if (owner.isEmpty() || sender != owner)
        return false;
    // The signal is also sent with false, when no shutdown is about to start; that is no end of
    // the session.
    if (member == QLatin1String("PrepareForShutdown"))
        return shutdownStarts;
    // An unknown own session must not match: a removal without a readable path arrives here as an
    // empty text too.
    if (member == QLatin1String("SessionRemoved"))
        return !ownSession.isEmpty() && removedSession == ownSession;
    return false;
}

QString LogindSessionEnd::owner()
{
    // The flag is needed beside the text, because an empty owner is a valid answer.
    if (m_ownerKnown)
        return m_owner;
    // Only a signal heard before the first answer asks, and waits.
    if (!m_connection.interface())
        return {};
    // This call blocks until the bus answers. The result is kept even when it fails, so later
    // signals do not wait.
    const QDBusReply<QString> reply = m_connection.interface()->serviceOwner(QString::fromLatin1(service));
    m_owner = reply.isValid() ? reply.value() : QString();
    m_ownerKnown = true;
    return m_owner;
}

void LogindSessionEnd::onPrepareForShutdown(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    // A signal without arguments counts as false.
    const bool starts = !arguments.isEmpty() && arguments.first().toBool();
    if (endsSession(signal.service(), owner(), signal.member(), starts, {}, m_ownSession))
        emit sessionEnding();
}

void LogindSessionEnd::onSessionRemoved(const QDBusMessage& signal)
{
    const QVariantList arguments = signal.arguments();
    // The signal carries the session's id first and its object path second. The path is taken
    // because GetSessionByPID answers with a path as well.
    const QString removed = arguments.size() >= 2 ? arguments.at(1).value<QDBusObjectPath>().path() : QString();
    if (endsSession(signal.service(), owner(), signal.member(), false, removed, m_ownSession))
        emit sessionEnding();
}
