#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QTcpServer;
class QTcpSocket;

// The small HTTP/1.1 server under the local servers of a trial run: it listens on 127.0.0.1 only, on a
// free port, reads one request per connection (its head and a body of Content-Length bytes), answers it
// and closes the connection. A head too large for a trial's exchanges ends the connection without an
// answer; a malformed request, or a body too large or not of a stated length, gets 400. GUI thread;
// everything happens on the event loop.
class TrialHttpServer : public QObject {
    Q_OBJECT
public:
    // A request head larger than this, or a body larger than maxBody, is not one of a trial's.
    static constexpr qsizetype maxHead = 8 * 1024;
    static constexpr qsizetype maxBody = 64 * 1024;

    struct Request {
        QByteArray method;
        // As sent: the path and, after "?", the query.
        QByteArray target;
        QByteArray path;
        QByteArray query;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The first header of that name (letter case ignored); empty when there is none.
        QByteArray header(const QByteArray& name) const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        // Sent as "Location" when not empty.
        QByteArray location;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit TrialHttpServer(Handler handler, QObject* parent = nullptr);
    ~TrialHttpServer() override;

    // Listens on 127.0.0.1 on a free port; false when it could not. True again once listening.
    bool start();
    bool isListening() const;
    // "http://127.0.0.1:<port><path>"; empty while not listening.
    QUrl url(const QString& path) const;
    // Asked for each new connection: while it answers true, the connection is dropped at once (a server
    // that is down).
    void setRefusing(std::function<bool()> refusing) { m_refusing = std::move(refusing); }

    static QByteArray reasonPhrase(int status);

private:
    void acceptConnections();
    void read(QTcpSocket* socket, QByteArray& received);
    void answer(QTcpSocket* socket, const Response& response);

    Handler m_handler;
    std::function<bool()> m_refusing;
    QTcpServer* m_server = nullptr;
};
