#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// A small HTTP server on 127.0.0.1 that serves a fixed set of read-only pages, so that a browser tab can
// be steered to the application's shield and pause pages as ordinary web pages (some browsers refuse
// file addresses in a tab).
//
// Each page is read into memory once, when it is added: a request only ever names a route of that
// table, never a file, so no request can walk the disk. Requests are bounded in size, in time (on the
// clock) and in number; only GET and HEAD are answered, only from loopback peers, and only for a Host
// header of this server (a foreign name pointed at 127.0.0.1 reads nothing). Every answer closes its
// connection. The pages read their query items themselves, as text; the only text this server writes
// into a page of its own (the not-found page) is escaped. GUI thread only.
class LocalPageServer : public QObject {
    Q_OBJECT
public:
    // The routes of the pages the application serves. The shield page's path begins with "/blocked",
    // which is how the browser watcher knows a blocked-page address.
    static constexpr const char* shieldRoute = "/blocked/";
    static constexpr const char* pauseRoute = "/pause/";

    // A connection that has not sent its whole request by then is closed.
    static constexpr std::chrono::seconds requestTimeLimit{10};
    static constexpr qsizetype maxRequestBytes = 8 * 1024;
    static constexpr qsizetype maxPageBytes = 1024 * 1024;
    static constexpr int maxConnections = 32;

    explicit LocalPageServer(platform::Clock& clock, QObject* parent = nullptr);
    ~LocalPageServer() override;

    LocalPageServer(const LocalPageServer&) = delete;
    LocalPageServer& operator=(const LocalPageServer&) = delete;

    // Serves the file `file` at `route` (an absolute path; "/x/" is also answered as "/x"). The file is
    // read now; false, and nothing added, when it is missing, not a regular file or larger than
    // maxPageBytes.
    bool addPage(const QString& route, const QString& file);
    // Adds the shield and pause pages from the bundle's Contents/Resources; false when either is missing.
    bool addBundlePages(const QString& mainBundlePath);

    // Starts listening on 127.0.0.1 at a port the system picks. False when it cannot.
    bool listen();
    bool isListening() const;
    quint16 port() const;
    // http://127.0.0.1:<port><route>; empty while not listening.
    QUrl address(const QString& route) const;
    QUrl shieldPageAddress() const { return address(QString::fromLatin1(shieldRoute)); }
    QUrl pausePageAddress() const { return address(QString::fromLatin1(pauseRoute)); }

    // Connections open now (for tests and the bound above).
    int openConnections() const { return int(m_connections.size()); }

private:
    struct Connection;

    void acceptPending();
    void readFrom(Connection& connection);
    void answer(Connection& connection, int status, const QByteArray& body, bool withBody);
    // Closes and forgets the connection of `socket` (called while that socket is alive).
    void drop(QTcpSocket* socket);
    // Closes and forgets the connection `id`, when it is still open.
    void dropConnection(quint64 id);
    void dropAt(std::vector<std::unique_ptr<Connection>>::iterator it);
    QByteArray respondTo(const QByteArray& head, int& status, bool& withBody) const;
    bool hostAccepted(const QByteArray& host) const;

    platform::Clock& m_clock;
    QTcpServer* m_server = nullptr;
    QHash<QString, QByteArray> m_pages;
    std::vector<std::unique_ptr<Connection>> m_connections;
    quint64 m_nextConnectionId = 1;
};
