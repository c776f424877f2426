#include "web-pages/LocalPageServer.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

struct LocalPageServer::Connection {
    // Never reused: a deadline that fires for a connection already gone finds nothing, even when a
    // new connection's socket sits at the old one's address.
    quint64 id = 0;
    QTcpSocket* socket = nullptr;
    QByteArray received;
    bool answered = false;
    std::unique_ptr<platform::Timer> deadline;
};

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 421: return "Misdirected Request";
    default: return "Error";
    }
}

QByteArray statusPage(const QString& title, const QString& detail)
{
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>")
        + title.toHtmlEscaped() + QStringLiteral("</title></head><body><h1>") + title.toHtmlEscaped()
        + QStringLiteral("</h1><p>") + detail.toHtmlEscaped() + QStringLiteral("</p></body></html>\n");
    return page.toUtf8();
}

} // namespace

LocalPageServer::LocalPageServer(platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_server(new QTcpServer(this))
{
    m_server->setMaxPendingConnections(maxConnections);
    connect(m_server, &QTcpServer::newConnection, this, &LocalPageServer::acceptPending);
}

LocalPageServer::~LocalPageServer()
{
    m_server->close();
    // The sockets are children of this object; their timers go first.
    for (const std::unique_ptr<Connection>& connection : m_connections)
        connection->deadline.reset();
}

bool LocalPageServer::addPage(const QString& route, const QString& file)
{
    if (!route.startsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > maxPageBytes)
        return false;
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return false;
    const QByteArray body = page.read(maxPageBytes + 1);
    if (body.size() > maxPageBytes)
        return false;
    m_pages.insert(route, body);
    if (route.size() > 1 && route.endsWith(QLatin1Char('/')))
        m_pages.insert(route.chopped(1), body);
    return true;
}

bool LocalPageServer::addBundlePages(const QString& mainBundlePath)
{
    if (mainBundlePath.isEmpty())
        return false;
    const QDir resources(QDir(mainBundlePath).filePath(QStringLiteral("Contents/Resources")));
    const bool shield = addPage(QString::fromLatin1(shieldRoute), resources.filePath(QStringLiteral("shield.html")));
    const bool pause = addPage(QString::fromLatin1(pauseRoute), resources.filePath(QStringLiteral("pause.html")));
    return shield && pause;
}

bool LocalPageServer::listen()
{
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
}

bool LocalPageServer::isListening() const
{
    return m_server->isListening();
}

quint16 LocalPageServer::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QUrl LocalPageServer::address(const QString& route) const
{
    if (!m_server->isListening())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    url.setPath(route);
    return url;
}

void LocalPageServer::acceptPending()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Listening on 127.0.0.1 admits only loopback peers; the check keeps it so whatever the binding.
        if (!socket->peerAddress().isLoopback() || int(m_connections.size()) >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(maxRequestBytes + 1);
        auto connection = std::make_unique<Connection>();
        connection->id = m_nextConnectionId++;
        connection->socket = socket;
        // Dropped from the event loop: the connection owns the timer that fires. By then the
        // connection may be gone; the id finds only this one.
        const quint64 id = connection->id;
        connection->deadline = m_clock.singleShot(requestTimeLimit, [this, id] {
            QMetaObject::invokeMethod(this, [this, id] { dropConnection(id); }, Qt::QueuedConnection);
        });
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(*raw);
    }
}

void LocalPageServer::readFrom(Connection& connection)
{
    if (connection.answered) {
        connection.socket->readAll();
        return;
    }
    connection.received += connection.socket->read(maxRequestBytes + 1 - connection.received.size());
    const qsizetype end = connection.received.indexOf("\r\n\r\n");
    if (end < 0) {
        if (connection.received.size() > maxRequestBytes) {
            connection.socket->readAll();
            answer(connection, 431, statusPage(QStringLiteral("Request too large"), QString()), true);
        }
        return;
    }
    int status = 0;
    bool withBody = true;
    const QByteArray body = respondTo(connection.received.left(end), status, withBody);
    answer(connection, status, body, withBody);
}

QByteArray LocalPageServer::respondTo(const QByteArray& head, int& status, bool& withBody) const
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.") || !request[1].startsWith('/')) {
        status = 400;
        return statusPage(QStringLiteral("Bad request"), QString());
    }
    const QByteArray& method = request[0];
    if (method != "GET" && method != "HEAD") {
        status = 405;
        return statusPage(QStringLiteral("Method not allowed"), QString());
    }
    withBody = method == "GET";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "host" && !hostAccepted(line.mid(colon + 1).trimmed())) {
            status = 421;
            return statusPage(QStringLiteral("Misdirected request"), QString());
        }
    }
    // The route is the target up to its query or fragment, compared as sent: an encoded or dotted
    // path matches no route.
    QByteArray target = request[1];
    const qsizetype query = target.indexOf('?');
    const qsizetype fragment = target.indexOf('#');
    const qsizetype cut = std::min(query < 0 ? target.size() : query, fragment < 0 ? target.size() : fragment);
    const QString route = QString::fromUtf8(target.left(cut));
    const auto page = m_pages.constFind(route);
    if (page == m_pages.constEnd()) {
        status = 404;
        return statusPage(QStringLiteral("Not found"), QStringLiteral("No page at ") + route);
    }
    status = 200;
    return *page;
}

bool LocalPageServer::hostAccepted(const QByteArray& host) const
{
    const QByteArray port = QByteArray::number(m_server->serverPort());
    return host == "127.0.0.1:" + port || host.toLower() == "localhost:" + port;
}

void LocalPageServer::answer(Connection& connection, int status, const QByteArray& body, bool withBody)
{
    connection.answered = true;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    response += "Content-Type: text/html; charset=utf-8\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Cache-Control: no-store\r\n";
    response += "X-Content-Type-Options: nosniff\r\n";
    response += "Referrer-Policy: no-referrer\r\n";
    response += "X-Frame-Options: DENY\r\n";
    if (status == 405)
        response += "Allow: GET, HEAD\r\n";
    response += "Connection: close\r\n\r\n";
    if (withBody)
        response += body;
    connection.socket->write(response);
    connection.socket->disconnectFromHost();
}

void LocalPageServer::drop(QTcpSocket* socket)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [socket](const std::unique_ptr<Connection>& c) { return c->socket == socket; });
    if (it != m_connections.end())
        dropAt(it);
}

void LocalPageServer::dropConnection(quint64 id)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [id](const std::unique_ptr<Connection>& c) { return c->id == id; });
    if (it != m_connections.end())
        dropAt(it);
}

void LocalPageServer::dropAt(std::vector<std::unique_ptr<Connection>>::iterator it)
{
    std::unique_ptr<Connection> connection = std::move(*it);
    m_connections.erase(it);
    QTcpSocket* socket = connection->socket;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
