// vesk-dns-request <socket> <request line>...: a client of the daemon's DNS control socket for trials.
// Waits for the daemon's "ready", sends each request line in turn and prints its answer, skipping
// "changed" events. Exit status 0 when every answer is {"ok":true,...}, 1 otherwise or after 10
// seconds without an answer.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <cstdio>

namespace {

// The next line from the daemon that is not a "changed" event; an empty object when none comes.
QJsonObject nextLine(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    for (;;) {
        while (!socket.canReadLine()) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
                return {};
        }
        const QByteArray line = socket.readLine(64 * 1024).trimmed();
        std::printf("%s\n", line.constData());
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("event")) != QLatin1String("changed"))
            return object;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: vesk-dns-request <socket> <request line>...\n");
        return 2;
    }
    const QDeadlineTimer deadline(10000);
    QLocalSocket socket;
    socket.connectToServer(arguments[1]);
    if (!socket.waitForConnected(5000)) {
        std::fprintf(stderr, "vesk-dns-request: %s\n", qPrintable(socket.errorString()));
        return 1;
    }
    if (nextLine(socket, deadline).value(QStringLiteral("event")) != QLatin1String("ready"))
        return 1;
    bool allOk = true;
    for (const QString& request : arguments.mid(2)) {
        socket.write(request.toUtf8() + '\n');
        socket.flush();
        allOk = nextLine(socket, deadline).value(QStringLiteral("ok")).toBool() && allOk;
    }
    std::fflush(stdout);
    return allOk ? 0 : 1;
}
