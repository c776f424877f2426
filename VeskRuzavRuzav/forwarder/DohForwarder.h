#pragma once

#include "platform/Clock.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace dnswire {
struct Query;
struct Answer;
} // namespace dnswire

// A DNS-over-HTTPS resolver: its URL and, optionally, its addresses. With addresses the forwarder
// connects to them directly (the certificate is still checked against the URL's host), so that
// reaching the resolver does not depend on the name resolution the forwarder itself provides.
struct DohUpstream {
    QUrl url;
    QList<QHostAddress> addresses;
};

// Serves DNS on one local address (UDP and TCP, same port) by sending each query as DNS-over-HTTPS
// (RFC 8484: POST, application/dns-message) to the chosen resolver, and answering with the client's
// id. Bounded everywhere: query and answer sizes, queries in flight, TCP connections, time per query
// (then SERVFAIL), cache entries. One upstream request per client query at most: a question already
// in flight is not asked again, and the cache answers repeats while their TTL lasts. Lives on one
// thread, its clock's.
class DohForwarder final : public QObject {
    Q_OBJECT
public:
    struct Options {
        QHostAddress listenAddress = QHostAddress(QStringLiteral("127.0.2.53"));
        quint16 port = 53; // 0 picks a free one (tests)
        // Tried in order: after a failed request the next one takes the following queries.
        QList<DohUpstream> upstreams;
        int maxQueryBytes = 512;
        int maxAnswerBytes = 65535;
        int maxConcurrentQueries = 256;
        int maxTcpConnections = 64;
        std::chrono::milliseconds queryTimeout = std::chrono::seconds(4);
        std::chrono::milliseconds tcpIdleTimeout = std::chrono::seconds(10);
        int maxCacheEntries = 4096;
        std::chrono::seconds maxCacheTtl = std::chrono::hours(1);
        platform::Clock* clock = nullptr; // required
        // Tests only: certificates trusted besides the system's.
        QList<QSslCertificate> extraCaCertificates;
    };

    struct Stats {
        quint64 queries = 0;       // client queries received, malformed ones included
        quint64 cacheHits = 0;
        quint64 upstreamRequests = 0;
        quint64 failures = 0;      // answered SERVFAIL
        quint64 malformed = 0;     // dropped or answered FORMERR / NOTIMP
        quint64 truncated = 0;     // UDP answers cut for the client to retry over TCP
    };

    explicit DohForwarder(Options options, QObject* parent = nullptr);
    ~DohForwarder() override;

    // Binds UDP and TCP; false with `error` set when either fails or the options are unusable (the
    // listening address must be a loopback one).
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const;
    // The port actually bound (the option's, or the one picked for port 0).
    quint16 port() const;

    // Switches the resolver: queries in flight to the old one are answered SERVFAIL, the cache is
    // emptied. False (and nothing changed) when a URL is not https.
    bool setUpstream(QList<DohUpstream> upstreams, QString* error = nullptr);

    Stats stats() const { return m_stats; }
    int cacheSize() const { return int(m_cache.size()); }
    int tcpConnectionCount() const { return int(m_connections.size()); }

private:
    struct Client;
    struct Pending;
    struct CacheEntry;
    struct Connection;

    void readDatagrams();
    void acceptConnections();
    void readConnection(Connection* connection);
    void dropConnection(Connection* connection);
    void touchConnection(Connection* connection);
    void handleQuery(const QByteArray& message, const Client& client);
    void sendUpstream(const QByteArray& key, const QByteArray& message);
    void upstreamFinished(QNetworkReply* reply);
    void failPending(const QByteArray& key);
    void answer(const Client& client, const dnswire::Query& query, const QByteArray& answer,
                const dnswire::Answer& info, quint32 ageSeconds);
    void send(const Client& client, const QByteArray& bytes);
    bool lookUpCache(const QByteArray& key, const dnswire::Query& query, const Client& client);
    void store(const QByteArray& key, const QByteArray& answer, const dnswire::Answer& info);
    void abortAllPending();

    Options m_options;
    Stats m_stats;
    int m_upstreamIndex = 0;
    int m_inFlightQueries = 0;
    std::unique_ptr<QUdpSocket> m_udp;
    std::unique_ptr<QTcpServer> m_tcp;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<QByteArray, std::shared_ptr<Pending>> m_pending;
    QHash<QNetworkReply*, QByteArray> m_replyKeys;
    QHash<QByteArray, std::shared_ptr<CacheEntry>> m_cache;
    QHash<Connection*, std::shared_ptr<Connection>> m_connections;
};
