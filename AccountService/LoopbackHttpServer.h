#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <utility>

// The HTTP/1.1 server the local account service answers on: 127.0.0.1 only, one request per connection
// (its head, and a body of Content-Length bytes), handlers run one at a time on a thread of the server's
// own; a connection that sends no whole request within 30 seconds is closed. Routes by method and exact
// path, else by the longest matching path prefix. It takes any request
// target a browser sends, such as a return address with a query of its own inside the query
// ("/?returnUrl=app://auth?state=…"), which the tests' server (cpp-httplib) refuses.
// Nothing of a request is kept after its answer.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QString path;      // percent-decoded
        QByteArray target; // the request target as sent: path and query, still percent-encoded
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case; the first of each name
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        QList<std::pair<QByteArray, QByteArray>> headers; // e.g. {"Location", "app://…"}
    };

    using Handler = std::function<Response(const Request&)>;

    // A head larger than this ends the connection without an answer; a larger body gets 413.
    static constexpr qsizetype maxHead = 64 * 1024;
    static constexpr qsizetype maxBody = 1024 * 1024;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Before start().
    void route(const QByteArray& method, const QString& path, Handler handler);
    void routePrefix(const QByteArray& method, const QString& prefix, Handler handler);

    // Listens on 127.0.0.1 on `port`, or on a free port when it is 0; false when that failed.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
