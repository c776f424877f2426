#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <QMutex>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct LocalHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> loopEnded = false;
    int port = 0;

    mutable QMutex mutex;
    QMap<std::pair<QByteArray, QString>, Handler> routes;
    QMap<std::pair<QByteArray, QString>, Handler> prefixRoutes;
    QList<Request> requests;

    // Delays wait on this, so that stopping never waits for a slow answer.
    std::mutex waitMutex;
    std::condition_variable stopped;
    bool stopping = false;

    void handle(const httplib::Request& in, httplib::Response& out)
    {
        Request request;
        request.method = QByteArray::fromStdString(in.method);
        request.path = QString::fromStdString(in.path);
        request.target = QByteArray::fromStdString(in.target);
        for (const auto& [name, value] : in.params)
            request.query.addQueryItem(QString::fromStdString(name), QString::fromStdString(value));
        for (const auto& [name, value] : in.headers)
            request.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
        request.body = QByteArray::fromStdString(in.body);

        Handler handler;
        {
            QMutexLocker lock(&mutex);
            requests.append(request);
            handler = routes.value({request.method, request.path});
            qsizetype longest = -1;
            if (!handler) {
                for (auto it = prefixRoutes.cbegin(); it != prefixRoutes.cend(); ++it) {
                    if (it.key().first == request.method && request.path.startsWith(it.key().second)
                        && it.key().second.size() > longest) {
                        longest = it.key().second.size();
                        handler = it.value();
                    }
                }
            }
        }
        Response response;
        if (handler)
            response = handler(request);
        else
            response = Response{404, "not found"};

        if (response.delay.count() > 0) {
            std::unique_lock lock(waitMutex);
            stopped.wait_for(lock, response.delay, [this] { return stopping; });
        }
        out.status = response.status;
        for (const auto& [name, value] : response.headers)
            out.set_header(name.toStdString(), value.toStdString());
        out.set_content(response.body.toStdString(), response.contentType.toStdString());
    }
};

LocalHttpServer::LocalHttpServer()
    : d(std::make_unique<Impl>())
{
    // One request per connection: a client that keeps its connection open would otherwise hold a server
    // thread in its keep-alive wait, and stopping waits for every thread.
    d->server.set_keep_alive_max_count(1);
    d->server.set_pre_routing_handler([this](const httplib::Request& in, httplib::Response& out) {
        // The server reads a request's body only after this hook: requests that may carry one go through
        // the catch-all handlers below instead.
        if (in.method == "POST" || in.method == "PUT" || in.method == "PATCH")
            return httplib::Server::HandlerResponse::Unhandled;
        d->handle(in, out);
        return httplib::Server::HandlerResponse::Handled;
    });
    const auto withBody = [this](const httplib::Request& in, httplib::Response& out) { d->handle(in, out); };
    d->server.Post(".*", withBody);
    d->server.Put(".*", withBody);
    d->server.Patch(".*", withBody);
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

void LocalHttpServer::route(const QByteArray& method, const QString& path, Handler handler)
{
    QMutexLocker lock(&d->mutex);
    d->routes.insert({method, path}, std::move(handler));
}

void LocalHttpServer::routePrefix(const QByteArray& method, const QString& prefix, Handler handler)
{
    QMutexLocker lock(&d->mutex);
    d->prefixRoutes.insert({method, prefix}, std::move(handler));
}

bool LocalHttpServer::start()
{
    if (d->thread.joinable())
        return true;
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        return false;
    {
        std::lock_guard lock(d->waitMutex);
        d->stopping = false;
    }
    // The socket already listens: connections made before the loop runs wait in its backlog.
    d->loopEnded = false;
    d->thread = std::thread([this] {
        d->server.listen_after_bind();
        d->loopEnded = true;
    });
    // stop() only reaches a running loop; wait for it so that a quick start and stop cannot hang.
    while (!d->server.is_running() && !d->loopEnded)
        std::this_thread::yield();
    return true;
}

void LocalHttpServer::stop()
{
    if (!d->thread.joinable())
        return;
    {
        std::lock_guard lock(d->waitMutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    d->server.stop();
    d->thread.join();
}

quint16 LocalHttpServer::port() const
{
    return quint16(d->port);
}

QUrl LocalHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port) + pathAndQuery);
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests;
}
