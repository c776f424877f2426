/*
 * Answers line-by-line JSON requests on a local socket, working on one stored DNS state and one
 * filter backend. acceptConnections screens a peer, readFrom cuts its bytes into lines, handle
 * picks the verb and send returns the resulting object. The verbs that change something edit a
 * copy of m_state, switch the backend where needed, and let store write the copy and make it
 * current; when that write fails, they switch the backend back. m_state->enabled says what is
 * wanted and m_filterOn what the backend last achieved, and both handle and a timer work to close
 * the gap. The backend and the clock are held by reference and must outlive the server.
 */
#include "DnsControlServer.h"

#include "platform/BoundedFile.h"
#include "platform/ConsoleUser.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/JsonCoding.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wire = platform::dnsWire;

// One connection. The server allocates it in acceptConnections and frees it in drop or in the
// destructor; membership in m_clients is what tells whether a pointer to it is still good.
struct DnsControlServer::Client {
    QLocalSocket* socket = nullptr;
    // Taken once at connection and kept, so that each later request can be checked against the
    // rule in force at that time.
    uid_t uid = 0;
    // Bytes received but not yet handled. Once readFrom has taken out the complete lines, it holds
    // at most the start of one more.
    QByteArray buffer;
};

namespace {

QJsonObject failure(const platform::DnsSettingsError& error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), wire::errorToJson(error)}};
}

// Asks the kernel who is at the other end, so the answer does not depend on anything the peer
// writes. The credentials are those the peer had when it connected. A bad descriptor, a failed
// call or an answer of another size gives nothing, which acceptConnections treats as a refusal.
std::optional<uid_t> peerUid(int fd)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

// The folder of the socket: made when missing (never through a link), this process's own, and writable
// by nobody else, so that no one can put another file in the socket's place.
bool checkSocketFolder(const QString& folder, QString* error)
{
    const platform::bounded::Descriptor fd = platform::bounded::openFolder(folder, true, error);
    if (!fd.isOpen())
        return false;
    // The checks use the descriptor already opened, not the path, so they judge the very folder
    // that was opened even if the path is renamed meanwhile. Mode 0755 passes; 0775 fails on the
    // group's write bit.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH))) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder of this user").arg(folder);
        return false;
    }
    return true;
}

} // namespace

std::function<bool(uid_t)> DnsControlOptions::rootOrConsoleUser(const QString& seatFile)
{
    // The source is captured by value and lives as long as the returned function. The console user
    // is asked for at each call, so a change of session changes the answer. With nobody at the
    // console, user 0 alone passes.
    return [source = platform::ConsoleUserSource(seatFile)](uid_t uid) {
        if (uid == 0)
            return true;
        const std::optional<platform::ConsoleUser> console = source.current();
        return console && console->uid == uid;
    };
}

DnsControlServer::DnsControlServer(DnsControlOptions options, DnsFilterBackend& backend, platform::Clock& clock,
                                   QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_backend(backend)
    , m_clock(clock)
{
}

// The sockets are children of this object and go with it in QObject's destructor, after the
// members are gone. Cutting their signals first keeps a late `disconnected` from calling drop on a
// freed client.
DnsControlServer::~DnsControlServer()
{
    for (Client* client : std::as_const(m_clients)) {
        client->socket->disconnect(this);
        delete client;
    }
}

// A failed read is passed on as an empty state instead of ending the start: the socket still
// opens, so that clients get an answer and handle can read the file again.
bool DnsControlServer::start(QString* error)
{
    QString reason;
    std::optional<DnsControlState> state = DnsControlState::read(m_options.statePath, &reason);
    if (!state)
        report(QStringLiteral("DNS state unreadable, refusing requests: %1").arg(reason));
    return start(std::move(state), error);
}

bool DnsControlServer::start(std::optional<DnsControlState> state, QString* error)
{
    QString reason;
    // Filtering is restored before the socket is set up, so it comes back even when listening then
    // fails. A failed switch does not fail the start; m_filterOn stays false and the retries take
    // over.
    m_state = std::move(state);
    // An unreadable state refuses the requests until it reads.
    if (m_state && m_state->enabled && m_state->stored && !switchOn(m_state->stored->settings, &reason))
        report(QStringLiteral("could not turn DNS filtering back on: %1").arg(reason));

    const QString folder = QFileInfo(m_options.socketPath).absolutePath();
    if (!checkSocketFolder(folder, error))
        return false;
    // A socket file left by an earlier run would make listen fail with the address in use. The
    // folder has been checked by now, so the removal happens inside a folder of this process's
    // user.
    QLocalServer::removeServer(m_options.socketPath);
    m_server = std::make_unique<QLocalServer>();
    // Anyone may connect; who may ask is decided by the peer's credentials.
    m_server->setSocketOptions(QLocalServer::WorldAccessOption);
    m_server->setMaxPendingConnections(int(m_options.maxClients));
    if (!m_server->listen(m_options.socketPath)) {
        if (error)
            *error = m_server->errorString();
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &DnsControlServer::acceptConnections);
    // Created last, so a start that returned false leaves no timer running.
    m_filterRetry = m_clock.repeating(filterRetryInterval, [this] { retryFilter(); });
    return true;
}

// Does nothing while the state is unread: reading it again is left to handle. A success clears the
// remembered reason, so the same failure is reported anew if it comes back later.
void DnsControlServer::retryFilter()
{
    if (!m_state || !m_state->enabled || !m_state->stored || m_filterOn)
        return;
    QString reason;
    if (switchOn(m_state->stored->settings, &reason)) {
        m_lastRetryFailure.clear();
        report(QStringLiteral("DNS filtering is back on"));
        return;
    }
    if (reason != m_lastRetryFailure)
        report(QStringLiteral("could not turn DNS filtering back on: %1").arg(reason));
    m_lastRetryFailure = reason;
}

void DnsControlServer::acceptConnections()
{
    // One newConnection signal may stand for several waiting peers, so the queue is emptied each
    // time.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* client = new Client{socket, 0, {}};
        // The socket would otherwise belong to the QLocalServer and be deleted with it.
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, this, [this, client] { drop(client); });
        const std::optional<uid_t> uid = peerUid(int(socket->socketDescriptor()));
        // Added before the checks because drop ignores a client that is not in the list, and the
        // refusals below rely on drop to free it.
        m_clients.append(client);
        if (!uid || !m_options.isAllowedPeer || !m_options.isAllowedPeer(*uid)) {
            // Once per user, so that a user connecting in a loop cannot fill the log.
            const qint64 who = uid ? qint64(*uid) : -1;
            if (!m_refusedReported.contains(who)) {
                m_refusedReported.insert(who);
                report(QStringLiteral("DNS control: refused a peer of user %1").arg(who));
            }
            send(client, failure(wire::serviceError(wire::peerRefused, QStringLiteral("Not allowed."))));
            drop(client);
            continue;
        }
        // The new client is already counted. With a limit of 16, the sixteenth makes the size 16
        // and stays; the seventeenth makes it 17 and is turned away.
        if (m_clients.size() > m_options.maxClients) {
            send(client, failure(wire::serviceError(wire::serviceUnavailable, QStringLiteral("Too many clients."))));
            drop(client);
            continue;
        }
        client->uid = *uid;
        send(client, {{QStringLiteral("event"), QStringLiteral("ready")}});
        connect(socket, &QLocalSocket::readyRead, this, [this, client] { readFrom(client); });
        // Bytes that arrived before readyRead was connected raise no signal here, so they are
        // looked for once by hand.
        readFrom(client);
    }
}

// Safe to call twice for the same client: the pointer is only compared until removeOne finds it,
// so a second call returns without touching freed memory. send may already have dropped a client
// its caller then drops.
void DnsControlServer::drop(Client* client)
{
    if (!m_clients.removeOne(client))
        return;
    QLocalSocket* socket = client->socket;
    delete client;
    // Must come before abort, which emits `disconnected` and would lead back here.
    socket->disconnect(this);
    // What was written is handed to the kernel, where the peer can still read it after the close; what the
    // peer sent is read away first, as closing over unread bytes would reset the connection.
    socket->flush();
    socket->readAll();
    socket->abort();
    // Deferred because drop may be running inside one of this socket's own signals.
    socket->deleteLater();
}

// May free the client. After a call, a caller has to look the pointer up in m_clients before
// reading through it. The limit is tested after the write, so it counts the line just added along
// with whatever the peer has left unread.
void DnsControlServer::send(Client* client, const QJsonObject& object)
{
    client->socket->write(wire::toLine(object));
    if (client->socket->bytesToWrite() > m_options.maxPendingOutput) {
        report(QStringLiteral("DNS control: dropped a client that does not read its answers"));
        drop(client);
    }
}

// Reads until the socket has nothing more, handling complete lines as they appear. Any answer can
// drop the client, hence the lookup in m_clients at each turn of both loops.
void DnsControlServer::readFrom(Client* client)
{
    while (m_clients.contains(client)) {
        const qint64 room = wire::maxLineLength - client->buffer.size();
        // Asks for at most one byte more than the room left, which bounds the buffer whatever the
        // peer sends. With 10 bytes held and a limit of L, it reads up to L - 9 bytes, so the
        // buffer reaches L + 1 at most: a line of L bytes and its newline.
        const QByteArray chunk = client->socket->read(qMax<qint64>(room, 0) + 1);
        if (chunk.isEmpty())
            return;
        client->buffer.append(chunk);
        qsizetype newline;
        while (m_clients.contains(client) && (newline = client->buffer.indexOf('\n')) >= 0) {
            const QByteArray line = client->buffer.left(newline);
            client->buffer.remove(0, newline + 1);
            // The user id was fixed at connection, but the console may have passed to someone else
            // since, so an open connection does not keep its right to ask.
            if (!m_options.isAllowedPeer || !m_options.isAllowedPeer(client->uid)) {
                send(client, failure(wire::serviceError(wire::peerRefused, QStringLiteral("Not allowed."))));
                drop(client);
                return;
            }
            bool changed = false;
            // A line that does not decode gets an error and the connection stays open; the next
            // line is handled as usual.
            const std::optional<QJsonObject> request = wire::fromLine(line);
            send(client, request ? handle(*request, changed)
                                 : failure(wire::serviceError(wire::requestInvalid,
                                                              QStringLiteral("The request is not understood."))));
            // The requester gets its answer first and then the event, like the other clients. The
            // loop runs over a copy of the list because send may remove the client it writes to.
            if (changed) {
                const QJsonObject event{{QStringLiteral("event"), QStringLiteral("changed")}};
                for (Client* other : QList<Client*>(m_clients))
                    send(other, event);
            }
        }
        // Complete lines are gone by now, so what is left is a single unfinished line. Dropping at
        // the limit also guarantees that the next read has room.
        if (m_clients.contains(client) && client->buffer.size() >= wire::maxLineLength) {
            report(QStringLiteral("DNS control: dropped a client sending an over-long line"));
            send(client, failure(wire::serviceError(wire::requestInvalid, QStringLiteral("The request is too long."))));
            drop(client);
            return;
        }
    }
}

// Makes sure m_state holds a value before any verb runs; the verbs below and isLocked, lockedLevel
// and answerWithState dereference it unchecked. `changed` is set by a verb only after its new
// state is stored. Verbs without arguments demand a request of exactly one member, so stray
// members are refused instead of ignored.
QJsonObject DnsControlServer::handle(const QJsonObject& request, bool& changed)
{
    if (!m_state) {
        QString reason;
        m_state = DnsControlState::read(m_options.statePath, &reason);
        if (!m_state) {
            return failure(wire::serviceError(wire::serviceFailed,
                                              QStringLiteral("The DNS settings of this computer cannot be read.")));
        }
    }
    // Filtering that should be on and is not (the resolver switch failed at start or at a change) is tried
    // again at each request, which the application's status makes every half minute.
    if (m_state->enabled && m_state->stored && !m_filterOn) {
        QString reason;
        if (!switchOn(m_state->stored->settings, &reason))
            report(QStringLiteral("could not turn DNS filtering back on: %1").arg(reason));
    }
    const QString kind = request.value(QLatin1String("request")).toString();
    if (kind == QLatin1String("load") && request.size() == 1)
        return answerWithState();
    if (kind == QLatin1String("save"))
        return save(request, changed);
    if (kind == QLatin1String("remove") && request.size() == 1)
        return remove(changed);
    if (kind == QLatin1String("enable") && request.size() == 1)
        return setEnabled(true, changed);
    if (kind == QLatin1String("disable") && request.size() == 1)
        return setEnabled(false, changed);
    if (kind == QLatin1String("lock"))
        return lock(request);
    return failure(wire::serviceError(wire::requestInvalid, QStringLiteral("The request is not understood.")));
}

QJsonObject DnsControlServer::answerWithState() const
{
    QJsonObject answer{{QStringLiteral("ok"), true}, {QStringLiteral("enabled"), m_state->enabled}};
    // With no configuration the "stored" member is left out, which is how a client tells "none"
    // from "present but disabled".
    if (m_state->stored) {
        answer.insert(QStringLiteral("stored"),
                      QJsonObject{{QStringLiteral("settings"), wire::settingsToJson(m_state->stored->settings)},
                                  {QStringLiteral("onDemandRules"), wire::rulesToJson(m_state->stored->onDemandRules)}});
    }
    return answer;
}

QJsonObject DnsControlServer::save(const QJsonObject& request, bool& changed)
{
    if (!request.contains(QLatin1String("settings")))
        return failure(platform::dnsSettingsErrors::invalid(QStringLiteral("The configuration has no DNS settings.")));
    // The three members are "request", "settings" and "onDemandRules". Missing settings were
    // caught above to give that case its own message.
    if (request.size() != 3)
        return failure(platform::dnsSettingsErrors::invalid(QStringLiteral("The configuration is not valid.")));
    const auto settings = wire::settingsFromJson(request.value(QLatin1String("settings")));
    const auto rules = wire::rulesFromJson(request.value(QLatin1String("onDemandRules")));
    if (!settings || !rules)
        return failure(platform::dnsSettingsErrors::invalid(QStringLiteral("The configuration is not valid.")));
    if (const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&*settings);
        doh && doh->serverURL && (doh->serverURL->scheme() != QLatin1String("https") || doh->serverURL->host().isEmpty()))
        return failure(platform::dnsSettingsErrors::invalid(QStringLiteral("The server address is not an https address.")));

    // The copy carries over the enabled flag and the locks, so saving touches neither.
    DnsControlState next = *m_state;
    next.stored = DnsControlState::Stored{*settings, *rules};
    // Compared before the lock is looked at: saving the current configuration again answers
    // "unchanged" even if a lock would now refuse its resolver.
    if (next.stored == m_state->stored)
        return failure(platform::dnsSettingsErrors::unchanged());
    if (const std::optional<platform::DnsFilterStrength> floor = lockedLevel()) {
        const DnsResolverStanding standing = m_options.standingOf ? m_options.standingOf(*settings)
                                                                  : DnsResolverStanding{};
        // A resolver of equal strength passes. One of unknown strength is treated as too weak, and
        // so is every resolver when standingOf is unset, since the default standing has neither a
        // strength nor the fallback mark.
        if (!standing.fallback && (!standing.strength || *standing.strength < *floor)) {
            report(QStringLiteral("refused a resolver weaker than the locked level %1").arg(wire::strengthName(*floor)));
            return failure(wire::serviceError(
                wire::levelLocked, QStringLiteral("Safe Internet is locked on this computer at a stronger level.")));
        }
    }
    QString reason;
    // On failure m_state still holds the old settings and m_filterOn is false, so the next request
    // or timer tick tries to bring the old settings back.
    if (next.enabled && !switchOn(*settings, &reason)) {
        report(QStringLiteral("could not move DNS filtering to the new settings: %1").arg(reason));
        return failure(wire::serviceError(wire::serviceFailed, reason));
    }
    if (!store(next)) {
        // m_state was not replaced, so this returns the backend to the previous settings. The
        // result is not checked here: if it fails, m_filterOn is false and the retries go on from
        // there.
        if (next.enabled)
            switchOn(m_state->stored->settings, &reason);
        return failure(wire::serviceError(wire::serviceFailed, QStringLiteral("The DNS settings could not be stored.")));
    }
    changed = true;
    return answerWithState();
}

QJsonObject DnsControlServer::remove(bool& changed)
{
    // Tested before anything else, so under a lock the answer is a refusal even when there is
    // nothing to remove.
    if (isLocked()) {
        return failure(wire::serviceError(wire::levelLocked,
                                          QStringLiteral("Safe Internet is locked on this computer.")));
    }
    // Removing nothing is a success; `changed` stays false and no event goes out.
    if (!m_state->stored)
        return answerWithState();
    QString reason;
    if (m_state->enabled && !switchOff(&reason)) {
        report(QStringLiteral("could not turn DNS filtering off: %1").arg(reason));
        return failure(wire::serviceError(wire::serviceFailed, reason));
    }
    DnsControlState next = *m_state;
    next.stored.reset();
    // Cleared along with the configuration because save copies the flag: left on, it would make
    // the next saved configuration start enabled.
    next.enabled = false;
    if (!store(next)) {
        if (m_state->enabled)
            switchOn(m_state->stored->settings, &reason);
        return failure(wire::serviceError(wire::serviceFailed, QStringLiteral("The DNS settings could not be stored.")));
    }
    changed = true;
    return answerWithState();
}

QJsonObject DnsControlServer::setEnabled(bool enabled, bool& changed)
{
    if (!m_state->stored) {
        return failure(platform::DnsSettingsError{QString::fromLatin1(platform::dnsSettingsErrors::managerDomain),
                                                  platform::dnsSettingsErrors::configurationDisabled,
                                                  QStringLiteral("No DNS configuration is installed.")});
    }
    // Asking for the present state succeeds without a switch, a write or an event. As this
    // precedes the lock check, "disable" on a disabled configuration is answered normally under a
    // lock.
    if (m_state->enabled == enabled)
        return answerWithState();
    // Only turning off is held back; enabling is allowed while a lock holds.
    if (!enabled && isLocked()) {
        return failure(wire::serviceError(wire::levelLocked,
                                          QStringLiteral("Safe Internet is locked on this computer.")));
    }
    QString reason;
    const bool switched = enabled ? switchOn(m_state->stored->settings, &reason) : switchOff(&reason);
    if (!switched) {
        report(QStringLiteral("could not turn DNS filtering %1: %2").arg(enabled ? "on" : "off", reason));
        return failure(wire::serviceError(wire::serviceFailed, reason));
    }
    DnsControlState next = *m_state;
    next.enabled = enabled;
    // Undoes the switch just made, in the opposite direction, so that the backend again matches
    // the state that is still stored.
    if (!store(next)) {
        if (enabled)
            switchOff(&reason);
        else
            switchOn(m_state->stored->settings, &reason);
        return failure(wire::serviceError(wire::serviceFailed, QStringLiteral("The DNS settings could not be stored.")));
    }
    changed = true;
    return answerWithState();
}

// Adds or lengthens a lock. It takes no `changed` flag, so other clients get no event about it,
// and it needs no stored configuration: a lock placed beforehand already limits what can be saved.
QJsonObject DnsControlServer::lock(const QJsonObject& request)
{
    static const QRegularExpression reasonPattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,63}$"));
    const QJsonValue reason = request.value(QLatin1String("reason"));
    const std::optional<QDateTime> until = platform::json::toDate(request.value(QLatin1String("until")));
    const std::optional<platform::DnsFilterStrength> level =
        wire::strengthFromName(request.value(QLatin1String("level")).toString());
    // Read once, so the range check and the clearing of old locks judge by the same instant.
    const QDateTime now = m_clock.now();
    // The four members are "request", "reason", "until" and "level". The end must lie after now
    // and at most maxLockSpan ahead: with 168 hours, now + 604800 s is accepted and one second
    // later is refused.
    if (request.size() != 4 || !reason.isString() || !reasonPattern.match(reason.toString()).hasMatch() || !until
        || !level
        || *until <= now
        || *until > now.addSecs(std::chrono::duration_cast<std::chrono::seconds>(m_options.maxLockSpan).count()))
        return failure(wire::serviceError(wire::requestInvalid, QStringLiteral("The lock is not valid.")));
    const QDateTime end = *until;

    DnsControlState next = *m_state;
    // Locks are cleared out here and not when they run out, so m_state may hold expired ones in
    // between. `until <= now` is the exact opposite of the test for a live lock in isLocked and
    // lockedLevel.
    next.locks.removeIf([&](const DnsLevelLock& held) { return held.until <= now; });
    bool found = false;
    for (DnsLevelLock& held : next.locks) {
        if (held.reason == reason.toString() && held.level == *level) {
            // The later end wins: a lock held until 18:00 and asked for until 17:00 stays at
            // 18:00.
            held.until = std::max(held.until, end);
            found = true;
        }
    }
    if (!found)
        next.locks.append({reason.toString(), end, *level});
    // A request that alters nothing, such as an earlier end for a held lock, skips the write and
    // still answers with success.
    if (next != *m_state && !store(next))
        return failure(wire::serviceError(wire::serviceFailed, QStringLiteral("The lock could not be stored.")));
    return answerWithState();
}

// A failure sets m_filterOn to false even if filtering was on before, as the backend can no longer
// be assumed to filter with the wanted settings. That false is what starts the retries.
bool DnsControlServer::switchOn(const platform::DnsSettings& settings, QString* error)
{
    m_filterOn = m_backend.turnOn(settings, error);
    return m_filterOn;
}

// Unlike switchOn, a failure leaves m_filterOn as it was: filtering that could not be turned off
// still counts as on.
bool DnsControlServer::switchOff(QString* error)
{
    if (!m_backend.turnOff(error))
        return false;
    m_filterOn = false;
    return true;
}

bool DnsControlServer::isLocked() const
{
    const QDateTime now = m_clock.now();
    return std::any_of(m_state->locks.begin(), m_state->locks.end(),
                       [&](const DnsLevelLock& lock) { return lock.until > now; });
}

// Takes the live locks alone into account. With a stronger lock until 18:00 and a weaker one until
// 20:00, it gives the stronger level at 17:00, the weaker at 19:00 and nothing from 20:00 on.
std::optional<platform::DnsFilterStrength> DnsControlServer::lockedLevel() const
{
    const QDateTime now = m_clock.now();
    std::optional<platform::DnsFilterStrength> strongest;
    for (const DnsLevelLock& lock : m_state->locks) {
        if (lock.until > now && (!strongest || lock.level > *strongest))
            strongest = lock.level;
    }
    return strongest;
}

// Memory follows the file: m_state is replaced only after the write worked. The callers depend on
// this, reading the old settings from m_state when they switch the backend back.
bool DnsControlServer::store(const DnsControlState& next)
{
    QString reason;
    if (!next.write(m_options.statePath, &reason)) {
        report(QStringLiteral("could not store the DNS state: %1").arg(reason));
        return false;
    }
    m_state = next;
    return true;
}

void DnsControlServer::report(const QString& line) const
{
    if (m_options.report)
        m_options.report(line);
}
