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

// The HTTP/1.1 server the local account service answers on: 127.0.0.1 only, one request per connection
// (its head, and a body of Content-Length bytes), handlers run one at a time on a thread of the server's
// own. Its connections are bounded: at most `Limits::maxConnections` at a time (one more is closed at
// once), each closed when it has sent nothing for `idleLimit` before its request is whole, or when it is
// still open `connectionLimit` after it came (a request sent a byte at a time, an answer never read).
// Only what is addressed to it is answered: a request whose Host is not "127.0.0.1:<port>" gets 421 (a
// page of another name that a browser was made to resolve to this computer), and one whose Origin is
// another site's gets 403 (a page elsewhere posting here). An opaque origin ("null", which a browser
// sends for a form of a page that gives no referrer, and for a sandboxed page) passes only to the routes
// that take it, which check for themselves that the form is theirs. A request a browser marks as another
// site's (Sec-Fetch-Site), such as an image of another page, is refused too, unless it is a link followed.
// Routes by method and exact path, else by the longest matching path prefix. It takes any request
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

    struct Limits {
        int maxConnections = 64;
        std::chrono::milliseconds idleLimit{std::chrono::seconds(10)};
        std::chrono::milliseconds connectionLimit{std::chrono::seconds(30)};
        // A time line that only moves forward, which the limits are judged on; the steady clock when not
        // given (tests pass a manual one). Called on the server's thread.
        std::function<std::chrono::milliseconds()> elapsed;
    };

    // A head larger than this ends the connection without an answer; a larger body gets 413.
    static constexpr qsizetype maxHead = 64 * 1024;
    static constexpr qsizetype maxBody = 1024 * 1024;

    LoopbackHttpServer();
    explicit LoopbackHttpServer(Limits limits);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    enum class Origins { ownOnly, ownOrOpaque };

    // Before start().
    void route(const QByteArray& method, const QString& path, Handler handler, Origins origins = Origins::ownOnly);
    void routePrefix(const QByteArray& method, const QString& prefix, Handler handler);

    // Listens on 127.0.0.1 on `port`, or on a free port when it is 0; false when that failed.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // Takes the connections waiting to be accepted and what the open ones have sent, then closes those
    // past their limits; returns how many stay open. A timer does this every second; a test calls it
    // after moving its time line.
    int closeExpired();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
