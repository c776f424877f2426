#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

class Paths;

// The channel through which a second launch of the application hands the address it was started with
// (a callback in the application's own URL scheme, as the desktop passes it on the command line) to
// the copy that already runs, which then handles it as its own.
//
// One local socket per user and application. The running copy listens; the socket is reachable only by
// its own user, and each side also checks that the other end belongs to the same user before trusting
// it: the addresses handed over may carry a sign-in token. One connection carries one address as a
// percent-encoded line, answered by "ok" or "no". GUI thread for the listening side.
class SingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // The longest line a second launch may send.
    static constexpr qsizetype maxMessageBytes = 64 * 1024;

    explicit SingleInstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~SingleInstanceChannel() override;

    // The socket of the application with `bundleIdentifier` for the user whose folders `paths` are:
    // under the application-support folder, or, when that path is too long for a local socket, a name
    // in the temporary folder made from the user and that path.
    static QString socketPathFor(const Paths& paths, const QString& bundleIdentifier);

    QString socketPath() const { return m_socketPath; }

    // Starts listening, as the running copy. A socket left behind by a copy that ended (nobody answers
    // on it) is replaced. False when a copy still answers on it, or when the socket cannot be made.
    bool listen();
    bool isListening() const;
    // Listens as the copy that survived the single-instance rule: at once when it can, otherwise again
    // every `retry` until the older copy that still answers on the socket has ended. A socket that
    // answers is never removed.
    void takeOver(Clock& clock, Duration retry = std::chrono::milliseconds(250));
    // Stops listening (and taking over) and removes the socket.
    void close();

    // As a second launch: hands `url` (an absolute address) to the copy that listens on `socketPath` and
    // waits, at most `timeout`, for its answer. True only when that copy took it. Blocks the calling
    // thread, so the listening side must run on another thread or in another process.
    static bool handOff(const QString& socketPath, const QUrl& url, Duration timeout = std::chrono::seconds(3));
    // The same for an address as it was written (a launch argument): it travels unchanged, so the receiver
    // sees its case and spelling. Refused unless it is one line that reads as an absolute address.
    static bool handOff(const QString& socketPath, const QString& link, Duration timeout = std::chrono::seconds(3));

signals:
    // An address handed over by a second launch.
    void urlReceived(const QUrl& url);
    // The same address, as the second launch wrote it.
    void linkReceived(const QString& link);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
    std::unique_ptr<Timer> m_takeOver;
};

} // namespace platform
