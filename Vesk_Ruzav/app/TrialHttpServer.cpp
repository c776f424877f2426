/*
 * Runs a small HTTP/1.1 server on the loopback address that answers one request per connection.
 * acceptConnections() gives each socket a buffer, read() collects bytes there until the head and
 * the stated body are complete, and the handler's response goes out through answer(), which closes
 * the connection. The handler runs inside read() and returns its response directly, so a slow one
 * holds up the thread's event loop.
 */
#include "app/TrialHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

QByteArray TrialHttpServer::Request::header(const QByteArray& name) const
{
    // The first match wins when a header is repeated. A missing header and an empty one look the
    // same to the caller.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TrialHttpServer::TrialHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

TrialHttpServer::~TrialHttpServer() = default;

bool TrialHttpServer::start()
{
    if (m_server && m_server->isListening())
        return true;
    // The server object is made and connected once, so that a start() after a failed listen tries
    // again without connecting the signal twice.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &TrialHttpServer::acceptConnections);
    }
    // Port 0 lets the system choose a free port, which url() reads back.
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
}

bool TrialHttpServer::isListening() const
{
    return m_server && m_server->isListening();
}

QUrl TrialHttpServer::url(const QString& path) const
{
    if (!isListening())
        return {};
    // The path is filled in last, so a percent sign and digit within it are not taken for a
    // placeholder.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

QByteArray TrialHttpServer::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
    }
}

void TrialHttpServer::acceptConnections()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_refusing && m_refusing()) {
            // Dropped without a reply. The deletion is asked for here because the disconnected
            // signal is not connected yet.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared between this loop and the callback, so the buffer lives as long as the connection
        // needs it.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] { read(socket, *received); });
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are read now.
        if (socket->bytesAvailable() > 0)
            read(socket, *received);
    }
}

void TrialHttpServer::read(QTcpSocket* socket, QByteArray& received)
{
    received.append(socket->readAll());
    // The whole buffer is parsed again on each arrival, until the request is complete.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // Without this limit a client that never ends its head would make the buffer grow on and
        // on.
        if (received.size() > maxHead)
            socket->abort();
        return;
    }
    if (headEnd > maxHead) {
        socket->abort();
        return;
    }

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    Request request;
    bool wellFormed = requestLine.size() == 3 && requestLine[1].startsWith('/');
    for (qsizetype i = 1; wellFormed && i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Catches a line without a colon (-1) and one with an empty name (0).
        if (colon <= 0) {
            wellFormed = false;
            break;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    qsizetype bodyLength = 0;
    if (wellFormed) {
        if (const QByteArray length = request.header("Content-Length"); !length.isEmpty()) {
            bool ok = false;
            bodyLength = length.toLongLong(&ok);
            wellFormed = ok && bodyLength >= 0 && bodyLength <= maxBody;
        }
        // Only whole bodies of a stated length are read.
        if (!request.header("Transfer-Encoding").isEmpty())
            wellFormed = false;
    }
    if (!wellFormed) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        answer(socket, Response{400, "bad request", "text/plain", {}});
        return;
    }
    // The 4 is the blank line's "\r\n\r\n": with headEnd at 100 and a stated length of 20, the
    // request is complete at 124 bytes.
    if (received.size() - (headEnd + 4) < bodyLength)
        return;

    request.method = requestLine[0];
    request.target = requestLine[1];
    // "/?returnUrl=x" splits into the path "/" and the query "returnUrl=x", which is left encoded
    // for the handler.
    const qsizetype mark = request.target.indexOf('?');
    request.path = mark < 0 ? request.target : request.target.left(mark);
    request.query = mark < 0 ? QByteArray() : request.target.mid(mark + 1);
    request.body = received.mid(headEnd + 4, bodyLength);
    // One request per connection: whatever follows is not read. (`received` belongs to the connection
    // being dropped: it is not touched from here on.)
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    answer(socket, m_handler(request));
}

void TrialHttpServer::answer(QTcpSocket* socket, const Response& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!response.location.isEmpty())
        out += "Location: " + response.location + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + response.body;
    socket->write(out);
    // Closes after the pending bytes have been written, whereas abort() would discard them.
    socket->disconnectFromHost();
}
