#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr int probeTimeoutMs = 500;

// Both ends of the socket must belong to this process's user: the path alone proves nothing when the
// socket lives in the shared temporary folder.
bool peerIsThisUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

// Writes one line to the copy listening on `socketPath` and waits for its answer.
bool sendLine(const QString& socketPath, const QByteArray& message, Duration timeout)
{
    QDeadlineTimer deadline(timeout.count());
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remainingMs(deadline)) || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    close();
}

QString SingleInstanceChannel::socketPathFor(const Paths& paths, const QString& bundleIdentifier)
{
    QString name = bundleIdentifier;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    const QString path = paths.applicationSupport() + QStringLiteral("/VeskRuzav/") + name + QStringLiteral(".socket");
    // Qt's local server takes a name only with room for two NUL bytes beside it in the socket address
    // (on Linux it keeps room for the leading one of an abstract name even for a path).
    if (QFile::encodeName(path).size() + 2 <= qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir::tempPath() + QStringLiteral("/vesk-%1-%2.socket").arg(geteuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstanceChannel::listen()
{
    if (isListening())
        return true;
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    {
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(probeTimeoutMs)) {
            probe.abort();
            return false;
        }
        // Only a refused connection or a missing socket means nobody is there; a copy that is slow to
        // answer keeps its socket.
        const auto error = probe.error();
        if (error != QLocalSocket::ConnectionRefusedError && error != QLocalSocket::ServerNotFoundError)
            return false;
    }
    // Nobody answers: whatever is left at the path belongs to a copy that ended.
    QLocalServer::removeServer(m_socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath))
        return false;
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    m_server = std::move(server);
    return true;
}

bool SingleInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstanceChannel::takeOver(Clock& clock, Duration retry)
{
    m_takeOver.reset();
    if (listen())
        return;
    m_takeOver = clock.repeating(retry, [this] {
        if (listen())
            m_takeOver.reset();
    });
}

void SingleInstanceChannel::close()
{
    m_takeOver.reset();
    if (!m_server)
        return;
    m_server->close();
    m_server.reset();
}

void SingleInstanceChannel::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstanceChannel::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxMessageBytes) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    QByteArray line = socket->readLine(maxMessageBytes + 2);
    if (line.endsWith('\n'))
        line.chop(1);
    const QString link = QString::fromUtf8(line);
    const QUrl url(link, QUrl::StrictMode);
    const bool taken = line.size() <= maxMessageBytes && url.isValid() && !url.isRelative();
    socket->write(taken ? "ok\n" : "no\n");
    socket->disconnectFromServer();
    if (taken) {
        emit urlReceived(url);
        emit linkReceived(link);
    }
}

bool SingleInstanceChannel::handOff(const QString& socketPath, const QString& link, Duration timeout)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || link.contains(QLatin1Char('\n')) || link.contains(QLatin1Char('\r')))
        return false;
    const QByteArray message = link.toUtf8() + '\n';
    if (message.size() > maxMessageBytes + 1)
        return false;
    return sendLine(socketPath, message, timeout);
}

bool SingleInstanceChannel::handOff(const QString& socketPath, const QUrl& url, Duration timeout)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QByteArray message = url.toEncoded() + '\n';
    if (message.size() > maxMessageBytes + 1)
        return false;
    return sendLine(socketPath, message, timeout);
}

} // namespace platform
