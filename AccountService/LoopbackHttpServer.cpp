/*
 * Answers HTTP requests on the loopback address from a thread of its own, one request per
 * connection. A socket's bytes gather until parse() finds a whole request; refusalOfPeer() then
 * checks where it comes from, handlerFor() picks the handler, and the socket is closed once the
 * response is written. A timer's sweep ends connections that pass their limits. The server and its
 * sockets live on that thread, so start(), stop() and closeExpired() post work to it and wait; a
 * handler runs there too and would wait for itself if it called stop() or closeExpired(). The
 * route maps have no lock, so routes belong before start().
 */
#include "AccountService/LoopbackHttpServer.h"

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <poll.h>

namespace {

// How often the open connections are held against their limits.
constexpr std::chrono::seconds sweepInterval{1};

// A status not listed still gets a phrase, so the status line keeps its three parts.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 302: return "Found";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 421: return "Misdirected Request";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

QByteArray encodeResponse(const LoopbackHttpServer::Response& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    // Counted in bytes of the encoded body, not in characters: an "é" in UTF-8 adds 2.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        // A header never carries a line break of its own.
        if (!name.contains('\n') && !name.contains('\r') && !value.contains('\n') && !value.contains('\r'))
            out += name + ": " + value + "\r\n";
    }
    return out + "\r\n" + response.body;
}

} // namespace

struct LoopbackHttpServer::Impl {
    struct Connection {
        std::chrono::milliseconds came{};
        std::chrono::milliseconds lastHeard{};
        // Set once the request is whole or refused. From then on the idle limit no longer applies,
        // only the limit on the connection's whole life.
        bool answered = false;
    };

    Limits limits;
    // The open connections (on `thread`), by socket.
    QHash<QObject*, Connection> connections;
    QMap<std::pair<QByteArray, QString>, Handler> routes;
    QSet<std::pair<QByteArray, QString>> opaqueOriginRoutes;
    QMap<std::pair<QByteArray, QString>, Handler> prefixRoutes;
    QThread thread;
    QTcpServer* server = nullptr; // lives on `thread`
    bool acceptingPaused = false; // accepting paused until the next sweep (on `thread`)
    // The port really bound, written on the server thread before start() is released from its
    // wait, so the caller's thread can read it once start() returns.
    quint16 port = 0;

    // An exact route wins over a prefix, and a longer prefix over a shorter one: with "/a/" and
    // "/a/b/" registered, "/a/b/c" goes to the second. Prefixes are compared by characters, not by
    // path segments, so "/a" would also take "/ab". The result is an empty handler when nothing
    // matches.
    Handler handlerFor(const QByteArray& method, const QString& path) const
    {
        Handler handler = routes.value({method, path});
        if (handler)
            return handler;
        // Starting below zero lets even an empty prefix match, as the last resort.
        qsizetype longest = -1;
        for (auto it = prefixRoutes.cbegin(); it != prefixRoutes.cend(); ++it) {
            if (it.key().first == method && path.startsWith(it.key().second) && it.key().second.size() > longest) {
                longest = it.key().second.size();
                handler = it.value();
            }
        }
        return handler;
    }

    // The request once its head and body are in `buffer`; nothing while more is to come. `refusal` is set
    // when the request cannot be answered by a handler.
    std::optional<Request> parse(QByteArray& buffer, std::optional<Response>& refusal, bool& drop) const
    {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        // Without the blank line the head is unfinished: wait for more, but give the connection up
        // once the buffer outgrows maxHead, so that a head without an end cannot fill memory.
        if (headEnd < 0) {
            drop = buffer.size() > maxHead;
            return std::nullopt;
        }
        if (headEnd > maxHead) {
            drop = true;
            return std::nullopt;
        }
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimmed() takes off.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        Request request;
        // A refused request is still returned, half filled: an empty result would tell the caller
        // to wait for more bytes.
        if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.") || !requestLine.at(1).startsWith('/')) {
            refusal = Response{400, "bad request"};
            return request;
        }
        request.method = requestLine.at(0);
        request.target = requestLine.at(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                refusal = Response{400, "bad request"};
                return request;
            }
            const QByteArray name = line.left(colon).trimmed().toLower();
            // The first of several headers with the same name counts; names are stored in lower
            // case, so lookups in this map use lower case too.
            if (!request.headers.contains(name))
                request.headers.insert(name, line.mid(colon + 1).trimmed());
        }
        qsizetype length = 0;
        if (request.headers.contains("content-length")) {
            bool ok = false;
            length = request.headers.value("content-length").toLongLong(&ok);
            if (!ok || length < 0) {
                refusal = Response{400, "bad request"};
                return request;
            }
            // Judged by the announced length, before the body has arrived, so a body that is too
            // large is refused without being gathered.
            if (length > maxBody) {
                refusal = Response{413, "the body is too large"};
                return request;
            }
        } else if (request.headers.contains("transfer-encoding")) {
            // Only bodies of a stated length are read here; a chunked one would have no known end.
            refusal = Response{400, "a body needs a Content-Length"};
            return request;
        }
        // The 4 is the blank line's "\r\n\r\n". A head of 40 bytes with a Content-Length of 5 is
        // whole at 49 bytes. Bytes beyond that are not looked at.
        if (buffer.size() < headEnd + 4 + length)
            return std::nullopt;
        request.body = buffer.mid(headEnd + 4, length);
        // The query is cut off before the path is decoded, so an encoded question mark stays in
        // the path: "/a%3Fb?c=1" gives the path "/a?b" and the query "c=1".
        const qsizetype mark = request.target.indexOf('?');
        request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(mark < 0 ? request.target : request.target.left(mark)));
        if (mark >= 0)
            request.query = QUrlQuery(QString::fromUtf8(request.target.mid(mark + 1)));
        return request;
    }

    // A refusal when the request is not addressed to this server, or comes from another site's page.
    std::optional<Response> refusalOfPeer(const Request& request) const
    {
        // The Host must be the numeric address with the port; "localhost" is refused as well. A
        // page from a name that resolves to this machine still sends that name as Host, and so is
        // turned away here.
        const QByteArray own = "127.0.0.1:" + QByteArray::number(port);
        if (request.header("Host").toLower() != own)
            return Response{421, "this service answers at http://" + own + "/ only"};
        const Response foreign{403, "requests from other sites' pages are refused"};
        if (request.headers.contains("origin")) {
            const QByteArray origin = request.header("Origin");
            // The "null" origin is taken only where route() was given Origins::ownOrOpaque, and by
            // exact path, so prefix routes never take it. Such a request must still pass the
            // Sec-Fetch-Site check below.
            const bool opaqueTaken = origin == "null" && opaqueOriginRoutes.contains({request.method, request.path});
            if (origin.toLower() != "http://" + own && !opaqueTaken)
                return foreign;
        }
        // A browser says where a request comes from even where it sends no Origin (an image or a script
        // of another site's page): only following a link from elsewhere is taken, then.
        const QByteArray site = request.header("Sec-Fetch-Site").toLower();
        // Clients that are not browsers usually send no Sec-Fetch-Site and pass; "none" means the
        // user opened the address directly.
        if (!site.isEmpty() && site != "same-origin" && site != "none"
            && !(request.method == "GET" && request.header("Sec-Fetch-Mode").toLower() == "navigate"))
            return foreign;
        return std::nullopt;
    }

    // Takes every connection that is waiting. Those over maxConnections are dropped without a
    // response, so they never enter the map.
    void accept()
    {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            if (connections.size() >= limits.maxConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            serve(socket);
        }
    }

    // Ends a connection without an answer. It can run inside the socket's own readyRead handler,
    // so the socket is deleted later, from the event loop, and not while its signal is still being
    // delivered.
    void close(QTcpSocket* socket)
    {
        connections.remove(socket);
        socket->abort();
        socket->deleteLater();
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray buffer;
        // Both times start at the same reading, so a client that connects and sends nothing is
        // idle from its arrival.
        const std::chrono::milliseconds now = limits.elapsed();
        connections.insert(socket, Connection{now, now, false});
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            connections.remove(socket);
            socket->deleteLater();
        });
        // Covers sockets deleted directly, as in stop(). By now only the QObject part is left, so
        // the pointer serves as a key and nothing else.
        QObject::connect(socket, &QObject::destroyed, [this](QObject* gone) { connections.remove(gone); });
        // The buffer is captured by value in a mutable lambda: each connection has its own, which
        // lasts from one readyRead to the next, so a request may come in pieces.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() mutable {
            const auto connection = connections.find(socket);
            if (connection == connections.end() || connection->answered) {
                socket->readAll(); // nothing more is taken once the request is whole
                return;
            }
            buffer += socket->readAll();
            connection->lastHeard = limits.elapsed();
            std::optional<Response> refusal;
            bool drop = false;
            const std::optional<Request> request = parse(buffer, refusal, drop);
            if (drop) {
                close(socket);
                return;
            }
            if (!request)
                return;
            // Marked before the handler runs, so that bytes arriving later are read and discarded
            // and cannot start a second request.
            connection->answered = true;
            buffer.clear();
            Response response;
            if (refusal) {
                response = *refusal;
            } else if (const std::optional<Response> misdirected = refusalOfPeer(*request)) {
                response = *misdirected;
            } else if (const Handler handler = handlerFor(request->method, request->path)) {
                // The handler runs on the server thread: until it returns, no other connection is
                // read or accepted.
                response = handler(*request);
            } else {
                response = Response{404, "not found"};
            }
            // disconnectFromHost() closes only after the written bytes have gone out, whereas
            // abort() would lose them. Until then the connection still counts, and a client that
            // reads slowly meets connectionLimit.
            socket->write(encodeResponse(response));
            socket->disconnectFromHost();
        });
    }

    // Qt pauses accepting when taking a connection fails other than for the moment; from then on its
    // socket keeps that first error, so even finding no connection left waits reads as failing again.
    // Accepting resumes at once when no connection waits (a new one is heard as it comes), and otherwise
    // with the next sweep (a connection that cannot be taken now is not tried again and again).
    void acceptFailed()
    {
        // A timeout of 0 makes poll() return at once. Only a result of 0 means that nothing waits;
        // an error of poll() itself also leaves accepting paused until the sweep.
        pollfd listening{int(server->socketDescriptor()), POLLIN, 0};
        if (::poll(&listening, 1, 0) == 0)
            server->resumeAccepting();
        else
            acceptingPaused = true;
    }

    // Closes what has passed its limits and returns how many connections remain open. Runs on the
    // server thread, from the timer or through closeExpired().
    int sweep()
    {
        if (!server)
            return 0;
        // Accepting paused while a connection could not be taken (no file descriptor left, say): by now
        // some may be free again.
        if (acceptingPaused) {
            // Cleared before resuming, so that a new failure can set it again for the next sweep.
            acceptingPaused = false;
            server->resumeAccepting();
        }
        // What has arrived counts before anything is judged: connections waiting to be taken, bytes sent.
        // Bounded, and only while connections are taken: while taking them fails, one stays waiting.
        for (int i = 0; i < limits.maxConnections && server->waitForNewConnection(0) && server->hasPendingConnections(); ++i)
            accept();
        accept();
        // Walks a copy of the keys, because reading can fire readyRead or disconnected, which
        // change the map. The same is why each key is looked up again before its socket is
        // touched.
        for (QObject* key : connections.keys()) {
            auto* socket = static_cast<QTcpSocket*>(key);
            if (connections.contains(key) && !connections.value(key).answered && socket->bytesAvailable() == 0)
                socket->waitForReadyRead(0);
        }
        // Read after the sockets, so bytes that were just taken in have already renewed lastHeard.
        const std::chrono::milliseconds now = limits.elapsed();
        for (QObject* key : connections.keys()) {
            const auto connection = connections.constFind(key);
            if (connection == connections.cend())
                continue;
            // Reaching a limit is enough. With an idle limit of 5 s, a connection last heard at 10
            // s is closed by the first sweep from 15 s on, unless already answered.
            if (now - connection->came >= limits.connectionLimit
                || (!connection->answered && now - connection->lastHeard >= limits.idleLimit))
                close(static_cast<QTcpSocket*>(key));
        }
        return int(connections.size());
    }
};

LoopbackHttpServer::LoopbackHttpServer()
    : LoopbackHttpServer(Limits{})
{
}

LoopbackHttpServer::LoopbackHttpServer(Limits limits)
    : d(std::make_unique<Impl>())
{
    // Without a clock from the caller the steady clock is used, which does not jump when the
    // system time is changed. Only differences between readings matter.
    if (!limits.elapsed)
        limits.elapsed = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        };
    d->limits = std::move(limits);
}

// The thread must have ended before Impl goes: destroying a running QThread is fatal.
LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

// Registering the same method and path again replaces the handler.
void LoopbackHttpServer::route(const QByteArray& method, const QString& path, Handler handler, Origins origins)
{
    d->routes.insert({method, path}, std::move(handler));
    if (origins == Origins::ownOrOpaque)
        d->opaqueOriginRoutes.insert({method, path});
}

void LoopbackHttpServer::routePrefix(const QByteArray& method, const QString& prefix, Handler handler)
{
    d->prefixRoutes.insert({method, prefix}, std::move(handler));
}

// Returns only when the outcome of listening is known. If the thread already runs it returns true
// and ignores the port given.
bool LoopbackHttpServer::start(quint16 port)
{
    if (d->thread.isRunning())
        return true;
    d->thread.setObjectName(QStringLiteral("vesk-account-service-http"));
    d->thread.start();
    bool listening = false;
    QSemaphore ready;
    Impl* impl = d.get();
    // An object living on the server thread makes invokeMethod() queue the lambda there. The
    // lambda refers to local variables of this function, which stay valid because the function
    // waits on the semaphore.
    QObject* context = new QObject;
    context->moveToThread(&d->thread);
    QMetaObject::invokeMethod(context, [impl, port, &listening, &ready, context] {
        impl->server = new QTcpServer;
        impl->server->setMaxPendingConnections(impl->limits.maxConnections);
        listening = impl->server->listen(QHostAddress::LocalHost, port);
        // Asking for port 0 lets the system choose one, so the real port is read back.
        impl->port = impl->server->serverPort();
        QObject::connect(impl->server, &QTcpServer::newConnection, impl->server, [impl] { impl->accept(); });
        QObject::connect(impl->server, &QTcpServer::acceptError, impl->server, [impl] { impl->acceptFailed(); });
        // A child of the server, so it is deleted with it in stop().
        auto* sweeper = new QTimer(impl->server);
        QObject::connect(sweeper, &QTimer::timeout, impl->server, [impl] { impl->sweep(); });
        sweeper->start(sweepInterval);
        delete context;
        ready.release();
    });
    ready.acquire();
    // Ends the thread and deletes the server that failed to listen, so that start() can be tried
    // again.
    if (!listening)
        stop();
    return listening;
}

// Does nothing when the thread is not running, so it can be called repeatedly.
void LoopbackHttpServer::stop()
{
    if (!d->thread.isRunning())
        return;
    Impl* impl = d.get();
    QSemaphore done;
    QObject* context = new QObject;
    context->moveToThread(&d->thread);
    QMetaObject::invokeMethod(context, [impl, &done, context] {
        // The open connections are the server's children only once taken; close everything on its thread.
        if (impl->server) {
            impl->server->close();
            // Sockets go before the server that owns them, while the map their destroyed handlers
            // change still exists; keys() is a copy, so those changes do not disturb the loop.
            for (QObject* socket : impl->connections.keys())
                delete socket;
            impl->connections.clear();
            delete impl->server;
            impl->server = nullptr;
        }
        delete context;
        done.release();
    });
    done.acquire();
    // Only after the cleanup is done: once the event loop has quit, the queued lambda would not
    // run.
    d->thread.quit();
    d->thread.wait();
}

// Runs a sweep now instead of waiting for the timer, and returns the number of connections still
// open, or 0 when the server is not running.
int LoopbackHttpServer::closeExpired()
{
    if (!d->thread.isRunning())
        return 0;
    int open = 0;
    Impl* impl = d.get();
    QSemaphore done;
    QObject* context = new QObject;
    context->moveToThread(&d->thread);
    QMetaObject::invokeMethod(context, [impl, &open, &done, context] {
        open = impl->sweep();
        delete context;
        done.release();
    });
    done.acquire();
    return open;
}

quint16 LoopbackHttpServer::port() const
{
    return d->port;
}

// The text is appended as it is, so it has to begin with a slash to stay apart from the port.
QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port) + pathAndQuery);
}
