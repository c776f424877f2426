#include "DohForwarder.h"

#include "DnsWire.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>

namespace {

constexpr int datagramsPerWake = 64;
constexpr int portAttempts = 8;
// A TCP client that asks without reading its answers loses its connection once this much waits.
constexpr qint64 maxUnsentTcpBytes = 256 * 1024;
// Larger answers are passed on but not kept: with the entry bound this bounds the cache's memory.
constexpr int maxCachedAnswerBytes = 4096;
const QByteArray dnsMessageType = QByteArrayLiteral("application/dns-message");

bool usableUpstreams(const QList<DohUpstream>& upstreams, QString* error)
{
    if (upstreams.isEmpty()) {
        if (error)
            *error = QStringLiteral("no DNS-over-HTTPS resolver given");
        return false;
    }
    for (const DohUpstream& upstream : upstreams) {
        if (!upstream.url.isValid() || upstream.url.scheme() != QLatin1String("https") || upstream.url.host().isEmpty()) {
            if (error)
                *error = QStringLiteral("not an https URL: %1").arg(upstream.url.toString());
            return false;
        }
    }
    return true;
}

} // namespace

struct DohForwarder::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    int pending = 0;
    std::unique_ptr<platform::Timer> idle;
};

struct DohForwarder::Client {
    QHostAddress address; // UDP
    quint16 port = 0;
    std::weak_ptr<Connection> connection; // TCP
    bool tcp = false;
};

struct DohForwarder::Pending {
    QNetworkReply* reply = nullptr;
    std::unique_ptr<platform::Timer> deadline;
    QByteArray questionKey;
    struct Waiter {
        Client client;
        dnswire::Query query;
    };
    QList<Waiter> waiters;
};

struct DohForwarder::CacheEntry {
    QByteArray answer;
    dnswire::Answer info;
    platform::Duration storedAt{};
    platform::Duration expiresAt{};
};

DohForwarder::DohForwarder(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

DohForwarder::~DohForwarder()
{
    stop();
}

bool DohForwarder::isRunning() const
{
    return m_udp != nullptr;
}

quint16 DohForwarder::port() const
{
    return m_udp ? m_udp->localPort() : 0;
}

bool DohForwarder::start(QString* error)
{
    if (isRunning())
        return true;
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_options.clock)
        return fail(QStringLiteral("no clock given"));
    if (m_options.maxQueryBytes < dnswire::headerSize || m_options.maxAnswerBytes < dnswire::headerSize
        || m_options.maxAnswerBytes > 65535 || m_options.maxConcurrentQueries < 1 || m_options.maxTcpConnections < 1
        || m_options.queryTimeout.count() <= 0 || m_options.tcpIdleTimeout.count() <= 0 || m_options.maxCacheEntries < 0)
        return fail(QStringLiteral("unusable limits"));
    if (!usableUpstreams(m_options.upstreams, error))
        return false;
    // It answers whoever asks, without rate limits: only the machine itself may reach it.
    if (!m_options.listenAddress.isLoopback())
        return fail(QStringLiteral("not a loopback address: %1").arg(m_options.listenAddress.toString()));

    QString lastError;
    for (int attempt = 0; attempt < portAttempts; ++attempt) {
        auto udp = std::make_unique<QUdpSocket>();
        if (!udp->bind(m_options.listenAddress, m_options.port, QAbstractSocket::DontShareAddress)) {
            lastError = QStringLiteral("UDP %1:%2: %3")
                            .arg(m_options.listenAddress.toString())
                            .arg(m_options.port)
                            .arg(udp->errorString());
            if (m_options.port != 0)
                break;
            continue;
        }
        auto tcp = std::make_unique<QTcpServer>();
        if (!tcp->listen(m_options.listenAddress, udp->localPort())) {
            lastError = QStringLiteral("TCP %1:%2: %3")
                            .arg(m_options.listenAddress.toString())
                            .arg(udp->localPort())
                            .arg(tcp->errorString());
            if (m_options.port != 0)
                break;
            continue; // the picked UDP port is taken for TCP: pick again
        }
        m_udp = std::move(udp);
        m_tcp = std::move(tcp);
        break;
    }
    if (!m_udp)
        return fail(lastError);

    m_network = std::make_unique<QNetworkAccessManager>();
    // A user's proxy settings have no say over where the machine's names are resolved.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setAutoDeleteReplies(false);
    connect(m_network.get(), &QNetworkAccessManager::finished, this, &DohForwarder::upstreamFinished);
    connect(m_udp.get(), &QUdpSocket::readyRead, this, &DohForwarder::readDatagrams);
    connect(m_tcp.get(), &QTcpServer::newConnection, this, &DohForwarder::acceptConnections);
    return true;
}

void DohForwarder::stop()
{
    abortAllPending();
    const auto connections = m_connections;
    for (const auto& connection : connections)
        dropConnection(connection.get());
    m_udp.reset();
    m_tcp.reset();
    m_network.reset();
    m_cache.clear();
}

bool DohForwarder::setUpstream(QList<DohUpstream> upstreams, QString* error)
{
    if (!usableUpstreams(upstreams, error))
        return false;
    m_options.upstreams = std::move(upstreams);
    m_upstreamIndex = 0;
    abortAllPending();
    m_cache.clear();
    if (m_network)
        m_network->clearConnectionCache();
    return true;
}

void DohForwarder::abortAllPending()
{
    const auto keys = m_pending.keys();
    for (const QByteArray& key : keys)
        failPending(key);
}

void DohForwarder::readDatagrams()
{
    for (int i = 0; i < datagramsPerWake && m_udp && m_udp->hasPendingDatagrams(); ++i) {
        // One byte more than allowed tells an oversized query from one of exactly the limit.
        QByteArray message(m_options.maxQueryBytes + 1, Qt::Uninitialized);
        Client client;
        const qint64 size = m_udp->readDatagram(message.data(), message.size(), &client.address, &client.port);
        if (size < 0)
            continue;
        message.truncate(int(size));
        handleQuery(message, client);
    }
}

void DohForwarder::acceptConnections()
{
    while (m_tcp && m_tcp->hasPendingConnections()) {
        QTcpSocket* socket = m_tcp->nextPendingConnection();
        if (int(m_connections.size()) >= m_options.maxTcpConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        Connection* raw = connection.get();
        m_connections.insert(raw, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readConnection(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { dropConnection(raw); });
        touchConnection(raw);
        if (socket->bytesAvailable() > 0)
            readConnection(raw);
    }
}

void DohForwarder::touchConnection(Connection* connection)
{
    connection->idle = m_options.clock->singleShot(m_options.tcpIdleTimeout, [this, connection] {
        if (connection->pending > 0)
            touchConnection(connection);
        else
            dropConnection(connection);
    });
}

void DohForwarder::dropConnection(Connection* connection)
{
    const std::shared_ptr<Connection> owned = m_connections.take(connection);
    if (!owned)
        return;
    owned->idle.reset();
    QTcpSocket* socket = owned->socket;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void DohForwarder::readConnection(Connection* connection)
{
    const std::shared_ptr<Connection> owned = m_connections.value(connection);
    if (!owned)
        return;
    QTcpSocket* socket = owned->socket;
    while (m_connections.contains(connection)) {
        // Two bytes of length, then that many bytes of message: read no more than the frame needs.
        if (owned->buffer.size() < 2)
            owned->buffer.append(socket->read(2 - owned->buffer.size()));
        if (owned->buffer.size() < 2)
            return;
        const int length = dnswire::readU16(owned->buffer, 0);
        if (length > m_options.maxQueryBytes || length == 0) {
            ++m_stats.queries;
            ++m_stats.malformed;
            dropConnection(connection);
            return;
        }
        owned->buffer.append(socket->read(2 + length - owned->buffer.size()));
        if (owned->buffer.size() < 2 + length)
            return;
        const QByteArray message = owned->buffer.mid(2);
        owned->buffer.clear();
        touchConnection(connection);
        ++owned->pending;
        Client client;
        client.tcp = true;
        client.connection = owned;
        handleQuery(message, client);
    }
}

void DohForwarder::handleQuery(const QByteArray& message, const Client& client)
{
    ++m_stats.queries;
    const dnswire::Query query = dnswire::parseQuery(message, m_options.maxQueryBytes);
    switch (query.verdict) {
    case dnswire::Query::Verdict::Drop:
        ++m_stats.malformed;
        // A TCP peer sending answers or scraps is not a DNS client: it loses its connection.
        if (client.tcp) {
            if (auto connection = client.connection.lock())
                dropConnection(connection.get());
        }
        return;
    case dnswire::Query::Verdict::FormErr:
        ++m_stats.malformed;
        send(client, dnswire::headerOnlyError(message, dnswire::FormErr));
        return;
    case dnswire::Query::Verdict::NotImp:
        ++m_stats.malformed;
        send(client, dnswire::headerOnlyError(message, dnswire::NotImp));
        return;
    case dnswire::Query::Verdict::Ok:
        break;
    }

    const QByteArray key = query.cacheKey();
    if (lookUpCache(key, query, client))
        return;
    if (m_inFlightQueries >= m_options.maxConcurrentQueries) {
        ++m_stats.failures;
        send(client, dnswire::errorAnswer(query, dnswire::ServFail));
        return;
    }
    ++m_inFlightQueries;
    if (const auto pending = m_pending.value(key)) {
        pending->waiters.append({client, query});
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->questionKey = query.questionKey;
    pending->waiters.append({client, query});
    m_pending.insert(key, pending);
    sendUpstream(key, message);
}

void DohForwarder::sendUpstream(const QByteArray& key, const QByteArray& message)
{
    const DohUpstream& upstream = m_options.upstreams.at(m_upstreamIndex % m_options.upstreams.size());
    QUrl url = upstream.url;
    QNetworkRequest request;
    if (!upstream.addresses.isEmpty()) {
        const QString host = upstream.url.host();
        url.setHost(upstream.addresses.first().toString());
        request.setPeerVerifyName(host);
        const int port = upstream.url.port(-1);
        request.setRawHeader("Host", (port < 0 ? host : host + QLatin1Char(':') + QString::number(port)).toUtf8());
    }
    request.setUrl(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, dnsMessageType);
    request.setRawHeader("Accept", dnsMessageType);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    if (!m_options.extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_options.extraCaCertificates);
        request.setSslConfiguration(tls);
    }

    // Id 0 makes identical questions identical requests (RFC 8484, 4.1).
    QByteArray body = message;
    dnswire::writeU16(body, 0, 0);
    QNetworkReply* reply = m_network->post(request, body);
    ++m_stats.upstreamRequests;
    const auto pending = m_pending.value(key);
    pending->reply = reply;
    m_replyKeys.insert(reply, key);

    const qint64 limit = m_options.maxAnswerBytes;
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, limit] {
        if (reply->bytesAvailable() > limit)
            reply->abort();
    });
    pending->deadline = m_options.clock->singleShot(m_options.queryTimeout, [this, key] {
        if (m_options.upstreams.size() > 1)
            m_upstreamIndex = (m_upstreamIndex + 1) % int(m_options.upstreams.size());
        failPending(key);
    });
}

void DohForwarder::upstreamFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QByteArray key = m_replyKeys.take(reply);
    if (key.isNull())
        return;
    const std::shared_ptr<Pending> pending = m_pending.value(key);
    if (!pending)
        return;

    const bool transferred = reply->error() == QNetworkReply::NoError;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().trimmed().toLower();
    const QByteArray body = transferred ? reply->read(m_options.maxAnswerBytes + 1) : QByteArray();
    dnswire::Answer info;
    if (transferred && status == 200 && type == dnsMessageType && body.size() <= m_options.maxAnswerBytes)
        info = dnswire::parseAnswer(body, pending->questionKey);
    if (!info.valid) {
        if (!transferred && m_options.upstreams.size() > 1)
            m_upstreamIndex = (m_upstreamIndex + 1) % int(m_options.upstreams.size());
        failPending(key);
        return;
    }

    m_pending.remove(key);
    pending->deadline.reset();
    store(key, body, info);
    m_inFlightQueries -= int(pending->waiters.size());
    for (const Pending::Waiter& waiter : std::as_const(pending->waiters))
        answer(waiter.client, waiter.query, body, info, 0);
}

void DohForwarder::failPending(const QByteArray& key)
{
    const std::shared_ptr<Pending> pending = m_pending.take(key);
    if (!pending)
        return;
    pending->deadline.reset();
    if (QNetworkReply* reply = pending->reply) {
        m_replyKeys.remove(reply);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_inFlightQueries -= int(pending->waiters.size());
    for (const Pending::Waiter& waiter : std::as_const(pending->waiters)) {
        ++m_stats.failures;
        send(waiter.client, dnswire::errorAnswer(waiter.query, dnswire::ServFail));
    }
}

void DohForwarder::answer(const Client& client, const dnswire::Query& query, const QByteArray& bytes,
                          const dnswire::Answer& info, quint32 ageSeconds)
{
    QByteArray out = dnswire::answerFor(bytes, query, info, ageSeconds);
    if (!client.tcp && out.size() > query.udpLimit) {
        out = dnswire::truncatedAnswer(out, info);
        ++m_stats.truncated;
    }
    send(client, out);
}

void DohForwarder::send(const Client& client, const QByteArray& bytes)
{
    if (!client.tcp) {
        if (m_udp)
            m_udp->writeDatagram(bytes, client.address, client.port);
        return;
    }
    const std::shared_ptr<Connection> connection = client.connection.lock();
    if (!connection || !m_connections.contains(connection.get()))
        return;
    --connection->pending;
    QByteArray frame(2, '\0');
    dnswire::writeU16(frame, 0, quint16(bytes.size()));
    frame.append(bytes);
    connection->socket->write(frame);
    if (connection->socket->bytesToWrite() > maxUnsentTcpBytes)
        dropConnection(connection.get());
    else
        touchConnection(connection.get());
}

bool DohForwarder::lookUpCache(const QByteArray& key, const dnswire::Query& query, const Client& client)
{
    const auto it = m_cache.constFind(key);
    if (it == m_cache.cend())
        return false;
    const std::shared_ptr<CacheEntry> entry = it.value();
    const platform::Duration now = m_options.clock->elapsed();
    if (now >= entry->expiresAt) {
        m_cache.erase(it);
        return false;
    }
    ++m_stats.cacheHits;
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - entry->storedAt);
    answer(client, query, entry->answer, entry->info, quint32(age.count()));
    return true;
}

void DohForwarder::store(const QByteArray& key, const QByteArray& bytes, const dnswire::Answer& info)
{
    if (!info.cacheSeconds || m_options.maxCacheEntries == 0 || bytes.size() > maxCachedAnswerBytes)
        return;
    const platform::Duration now = m_options.clock->elapsed();
    if (int(m_cache.size()) >= m_options.maxCacheEntries && !m_cache.contains(key)) {
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (now >= it.value()->expiresAt)
                it = m_cache.erase(it);
            else
                ++it;
        }
        if (int(m_cache.size()) >= m_options.maxCacheEntries) {
            const auto soonest = std::min_element(m_cache.begin(), m_cache.end(), [](const auto& a, const auto& b) {
                return a->expiresAt < b->expiresAt;
            });
            m_cache.erase(soonest);
        }
    }
    const std::chrono::seconds keep = std::min(std::chrono::seconds(*info.cacheSeconds), m_options.maxCacheTtl);
    auto entry = std::make_shared<CacheEntry>();
    entry->answer = bytes;
    entry->info = info;
    entry->storedAt = now;
    entry->expiresAt = now + keep;
    m_cache.insert(key, entry);
}
