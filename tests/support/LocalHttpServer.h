#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

// A real HTTP server on 127.0.0.1 for network tests: routes by method and exact path (or, failing that,
// by the longest matching path prefix), records every
// request, and answers from handlers that run on the server's own threads (keep them thread-safe). Start
// it, point the code under test at url(), and let the destructor stop it.
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QString path;    // percent-decoded
        QByteArray target; // the request target as sent: path and query, still percent-encoded
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        QList<std::pair<QByteArray, QByteArray>> headers; // e.g. {"Location", "http://…"}
        // Waits this long before answering (a slow server); stop() cuts the wait short.
        std::chrono::milliseconds delay{0};
    };

    using Handler = std::function<Response(const Request&)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers `method` requests for exactly `path` (a later route for the same pair replaces the
    // earlier). Requests without a route get 404. May be called while the server runs.
    void route(const QByteArray& method, const QString& path, Handler handler);
    // Answers `method` requests whose (decoded) path begins with `prefix` and that no exact route takes;
    // the longest matching prefix wins.
    void routePrefix(const QByteArray& method, const QString& prefix, Handler handler);

    // Listens on 127.0.0.1 on a free port; false when that failed.
    bool start();
    // Stops listening and waits for the server thread. Called by the destructor.
    void stop();

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // Every request received so far, in order of arrival.
    QList<Request> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
