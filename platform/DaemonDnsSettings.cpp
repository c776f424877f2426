/*
 * Turns each operation into one JSON line for the daemon and pairs answers with requests by order
 * alone. request() appends to m_pending, connects if needed and writes once the daemon has said
 * "ready"; readAnswers() collects bytes, takeLines() cuts them into lines and takeAnswer()
 * finishes the oldest entry. A closed socket, a malformed line, a wrong peer or a missed deadline
 * ends in connectionLost(), which drops the socket and fails what is queued. The next request then
 * opens a new connection.
 */
#include "platform/DaemonDnsSettings.h"

#include "platform/DaemonDnsSettingsWire.h"
#include "platform/JsonCoding.h"

#include <QLocalSocket>
#include <QMetaObject>

#include <poll.h>
#include <sys/socket.h>

namespace platform {

namespace {

DnsSettingsError daemonUnavailable()
{
    return dnsWire::serviceError(dnsWire::serviceUnavailable,
                                 QStringLiteral("The DNS service of this computer is not running."));
}

} // namespace

DaemonDnsSettingsManager::DaemonDnsSettingsManager(NotificationCenter& defaultCenter, Clock& clock,
                                                   QString socketPath, uid_t daemonUid)
    : m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_socketPath(std::move(socketPath))
    , m_daemonUid(daemonUid)
{
}

DaemonDnsSettingsManager::~DaemonDnsSettingsManager()
{
    if (m_socket) {
        // Closing an open socket can emit disconnected, so its signals are cut first; otherwise
        // connectionLost() could run while the manager is being destroyed.
        m_socket->disconnect();
        delete m_socket;
    }
}

void DaemonDnsSettingsManager::loadFromPreferences(Completion completion)
{
    request({{QStringLiteral("request"), QStringLiteral("load")}},
            [this](const QJsonObject& answer) {
                // A missing "stored" object reads as an empty one, which leaves no settings and an
                // empty rule list.
                const QJsonObject stored = answer.value(QLatin1String("stored")).toObject();
                m_settings = dnsWire::settingsFromJson(stored.value(QLatin1String("settings")));
                m_rules = dnsWire::rulesFromJson(stored.value(QLatin1String("onDemandRules")))
                              .value_or(QList<DnsOnDemandRule>());
                applyEnabled(answer);
            },
            std::move(completion));
}

void DaemonDnsSettingsManager::saveToPreferences(Completion completion)
{
    if (!m_settings) {
        deliver(std::move(completion), dnsSettingsErrors::invalid(QStringLiteral("The configuration has no DNS settings.")));
        return;
    }
    // What is saved is the working copy at the time of the call.
    request({{QStringLiteral("request"), QStringLiteral("save")},
             {QStringLiteral("settings"), dnsWire::settingsToJson(*m_settings)},
             {QStringLiteral("onDemandRules"), dnsWire::rulesToJson(m_rules)}},
            [this](const QJsonObject& answer) { applyEnabled(answer); }, std::move(completion));
}

void DaemonDnsSettingsManager::removeFromPreferences(Completion completion)
{
    request({{QStringLiteral("request"), QStringLiteral("remove")}},
            [this](const QJsonObject&) {
                // The working copy is cleared only once the daemon has agreed; a refused removal
                // leaves it as it was.
                m_settings.reset();
                m_rules.clear();
                m_enabled = false;
            },
            std::move(completion));
}

void DaemonDnsSettingsManager::setEnabledByUser(bool enabled, Completion completion)
{
    request({{QStringLiteral("request"), enabled ? QStringLiteral("enable") : QStringLiteral("disable")}},
            [this](const QJsonObject& answer) { applyEnabled(answer); }, std::move(completion));
}

void DaemonDnsSettingsManager::holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level,
                                        Completion completion)
{
    // No answer handler is needed, as a lock changes nothing in the working copy; takeAnswer()
    // tests for an empty one.
    request({{QStringLiteral("request"), QStringLiteral("lock")},
             {QStringLiteral("reason"), reason},
             {QStringLiteral("until"), json::fromDate(until)},
             {QStringLiteral("level"), dnsWire::strengthName(level)}},
            {}, std::move(completion));
}

void DaemonDnsSettingsManager::applyEnabled(const QJsonObject& answer)
{
    m_enabled = answer.value(QLatin1String("enabled")).toBool(false);
}

void DaemonDnsSettingsManager::request(QJsonObject request, std::function<void(const QJsonObject&)> onAnswer,
                                       Completion completion)
{
    if (m_pending.size() >= maxPendingRequests) {
        deliver(std::move(completion), daemonUnavailable());
        return;
    }
    const bool isLoad = request.value(QLatin1String("request")).toString() == QLatin1String("load");
    // The entry is queued before connecting: if the connection fails at once, connectionLost()
    // finds it in the list and answers it. flush() and armDeadline() then cope with no socket and
    // an empty list.
    m_pending.append({dnsWire::toLine(request), std::move(onAnswer), std::move(completion), isLoad, false});
    connectIfNeeded();
    flush();
    armDeadline();
}

void DaemonDnsSettingsManager::armDeadline()
{
    if (m_pending.isEmpty()) {
        m_deadline.reset();
        return;
    }
    // A running timer measures the oldest unanswered request, so a newer one must not restart it.
    if (m_deadline && m_deadline->isActive())
        return;
    m_deadline = m_clock.singleShot(answerDeadline, [this] {
        m_deadline.reset();
        connectionLost();
    });
}

void DaemonDnsSettingsManager::connectIfNeeded()
{
    // A connection the daemon closed while nothing was asked (it restarted) is replaced, not used: the
    // event loop may not have seen the close yet.
    if (m_socket && std::none_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.sent; })) {
        pollfd fd{int(m_socket->socketDescriptor()), POLLRDHUP, 0};
        // A timeout of 0 makes poll() only look, without waiting. POLLRDHUP tells that the other
        // end has closed, even if unread bytes remain.
        if (fd.fd < 0 || (::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)))) {
            QLocalSocket* stale = std::exchange(m_socket, nullptr);
            // abort() can emit disconnected; with the signal still connected, connectionLost()
            // would fail the request that was just queued.
            stale->disconnect(&m_context);
            stale->abort();
            stale->deleteLater();
        }
    }
    if (m_socket)
        return;
    // Buffer and ready state belong to one connection: half a line from the old one would spoil
    // the first line of the new one.
    m_buffer.clear();
    m_ready = false;
    m_socket = new QLocalSocket(&m_context);
    QObject::connect(m_socket, &QLocalSocket::readyRead, &m_context, [this] { readAnswers(); });
    QObject::connect(m_socket, &QLocalSocket::disconnected, &m_context, [this] { connectionLost(); });
    QObject::connect(m_socket, &QLocalSocket::errorOccurred, &m_context, [this] { connectionLost(); });
    m_socket->connectToServer(m_socketPath);
}

void DaemonDnsSettingsManager::flush()
{
    if (!m_socket || !m_ready)
        return;
    // Entries are appended at the end and all unsent ones go out together, so the sent ones form
    // the front of the list. takeAnswer() relies on that.
    for (Pending& pending : m_pending) {
        if (!pending.sent) {
            m_socket->write(pending.line);
            pending.sent = true;
        }
    }
}

void DaemonDnsSettingsManager::readAnswers()
{
    // Tested anew each round, because takeLines() may have dropped the connection and set m_socket
    // to null.
    while (m_socket && m_socket->isOpen()) {
        const QByteArray chunk = m_socket->read(dnsWire::maxLineLength + 1);
        if (chunk.isEmpty())
            return;
        m_buffer.append(chunk);
        takeLines();
    }
}

void DaemonDnsSettingsManager::takeLines()
{
    qsizetype newline;
    while (m_socket && (newline = m_buffer.indexOf('\n')) >= 0) {
        const std::optional<QJsonObject> object = dnsWire::fromLine(m_buffer.left(newline));
        m_buffer.remove(0, newline + 1);
        if (!object) {
            connectionLost();
            return;
        }
        const QString event = object->value(QLatin1String("event")).toString();
        if (event == QLatin1String("ready")) {
            // The peer is checked before any request has been written to it, since flush() holds
            // everything back until m_ready is set.
            if (!servedByDaemon()) {
                connectionLost();
                return;
            }
            m_ready = true;
            flush();
        } else if (event == QLatin1String("changed")) {
            m_defaultCenter.post(QString::fromLatin1(configurationDidChangeNotification));
        } else if (!m_ready) {
            // Before "ready", a line that is neither event is taken as the daemon's refusal of the
            // connection.
            refused(*object);
            return;
        } else if (object->contains(QLatin1String("ok"))) {
            takeAnswer(*object);
        }
    }
    // What is left here is an unfinished line; without this limit a peer that sends no line feed
    // would make the buffer grow on and on.
    if (m_buffer.size() > dnsWire::maxLineLength)
        connectionLost();
}

bool DaemonDnsSettingsManager::servedByDaemon() const
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(m_socket->socketDescriptor());
    // SO_PEERCRED is filled in by the kernel, so the user id does not depend on anything the peer
    // says.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && length == sizeof credentials && credentials.uid == m_daemonUid;
}

void DaemonDnsSettingsManager::takeAnswer(const QJsonObject& answer)
{
    // An answer that no sent request is waiting for breaks the pairing by order, and later answers
    // could then reach the wrong request.
    if (m_pending.isEmpty() || !m_pending.first().sent) {
        connectionLost();
        return;
    }
    Pending pending = m_pending.takeFirst();
    // The next request gets its own time.
    m_deadline.reset();
    // This works only after the reset above, because armDeadline() leaves an active timer alone.
    armDeadline();
    if (answer.value(QLatin1String("ok")).toBool(false)) {
        // The state is updated before the completion is queued, so the completion sees the new
        // values.
        if (pending.onAnswer)
            pending.onAnswer(answer);
        deliver(std::move(pending.completion), std::nullopt);
        return;
    }
    const std::optional<DnsSettingsError> error = dnsWire::errorFromJson(answer.value(QLatin1String("error")));
    if (pending.isLoad)
        m_enabled = false;
    deliver(std::move(pending.completion), error.value_or(daemonUnavailable()));
}

void DaemonDnsSettingsManager::refused(const QJsonObject& answer)
{
    const DnsSettingsError error =
        dnsWire::errorFromJson(answer.value(QLatin1String("error"))).value_or(daemonUnavailable());
    // Each entry carries the daemon's own error into connectionLost(), which would otherwise
    // report the general one.
    for (Pending& p : m_pending)
        p.refusal = error;
    connectionLost();
}

void DaemonDnsSettingsManager::connectionLost()
{
    if (!m_socket)
        return;
    m_deadline.reset();
    // With m_socket null from here on, a second signal about the same loss returns at the check
    // above.
    QLocalSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(&m_context);
    socket->abort();
    socket->deleteLater();
    m_buffer.clear();
    // The list is emptied before the entries are answered, so requests made later start a fresh
    // queue.
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& p : pending) {
        if (p.isLoad)
            m_enabled = false;
        deliver(p.completion, p.refusal.value_or(daemonUnavailable()));
    }
}

void DaemonDnsSettingsManager::deliver(Completion completion, std::optional<DnsSettingsError> error)
{
    if (!completion)
        return;
    // Queued on m_context, so a completion still waiting when the manager is destroyed is dropped
    // together with it.
    QMetaObject::invokeMethod(
        &m_context, [completion = std::move(completion), error] { completion(error); }, Qt::QueuedConnection);
}

} // namespace platform
