// vesk-account-service: the local account service (AccountServer) as a program.
//
//   vesk-account-service --state DIR [--listen 127.0.0.1:PORT]
//       serves until SIGTERM or SIGINT; its first line on standard output is its root address
//       ("http://127.0.0.1:<port>/"), the second the prayer data's ("prayer-data http://…/prayer-data/").
//       PORT 0 (the default) picks a free port. It listens on this computer's loopback only.
//       With --end-with-input it also ends when its standard input ends: the script that starts it
//       holds the other end of that pipe, so the service goes with the script however the script ends.
//   vesk-account-service --state DIR make-enrolment-code ORGANISATION
//       prints a new enrolment code of the organisation of that name (made when new)
//   vesk-account-service --state DIR approve-pairing CODE PARENT-EMAIL
//       approves the code a child's computer shows, for the parent's account (as the /pair page does)
//   vesk-account-service --state DIR decide-site-request ID approve|decline
//       answers a computer's request to open a blocked site (approving opens it there)
//   vesk-account-service --state DIR list
//       the accounts, children, organisations with their codes, pending pairing codes and site requests
//
// The commands may run while the service runs on the same folder: both take the folder's lock.

#include "AccountService/AccountServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

constexpr const char* usage =
    "usage: vesk-account-service --state DIR [--listen 127.0.0.1:PORT] [--end-with-input]\n"
    "       vesk-account-service --state DIR make-enrolment-code ORGANISATION\n"
    "       vesk-account-service --state DIR approve-pairing CODE PARENT-EMAIL\n"
    "       vesk-account-service --state DIR decide-site-request ID approve|decline\n"
    "       vesk-account-service --state DIR list\n";

int fail(const QString& message, int status = 2)
{
    std::fprintf(stderr, "vesk-account-service: %s\n", qPrintable(message));
    return status;
}

// "127.0.0.1:PORT" (or "localhost:PORT"): the port; nothing for anything else, a host that is not this
// computer's loopback above all.
std::optional<quint16> loopbackPort(const QString& listen, QString* problem)
{
    const qsizetype colon = listen.lastIndexOf(u':');
    const QString host = colon < 0 ? listen : listen.left(colon);
    if (host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost")) {
        *problem = QStringLiteral("it listens on 127.0.0.1 only, not on %1").arg(host);
        return std::nullopt;
    }
    bool ok = false;
    const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&ok);
    if (colon >= 0 && (!ok || port > 65535)) {
        *problem = QStringLiteral("%1 is no port").arg(listen.mid(colon + 1));
        return std::nullopt;
    }
    return quint16(port);
}

} // namespace

int main(int argc, char** argv)
{
    // The signals that end the service wait for sigwait below; the server's threads inherit the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    AccountServer::Options options;
    QStringList command;
    bool endWithInput = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--state") || argument == QLatin1String("--listen")) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("%1 needs a value\n%2").arg(argument, QString::fromLatin1(usage)));
            const QString value = arguments.at(++i);
            if (argument == QLatin1String("--state")) {
                options.stateFolder = value;
            } else {
                QString problem;
                const std::optional<quint16> port = loopbackPort(value, &problem);
                if (!port)
                    return fail(problem);
                options.port = *port;
            }
        } else if (argument == QLatin1String("--end-with-input")) {
            endWithInput = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::printf("%s", usage);
            return 0;
        } else {
            command.append(argument);
        }
    }
    if (options.stateFolder.isEmpty())
        return fail(QStringLiteral("--state names the folder the service keeps its state in\n%1").arg(QString::fromLatin1(usage)));

    if (!command.isEmpty()) {
        account_state::Store store(options.stateFolder, [](const QString& line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        });
        QString error;
        if (!store.open(&error))
            return fail(error, 1);
        const QString verb = command.takeFirst();
        if (verb == QLatin1String("make-enrolment-code") && command.size() == 1) {
            const std::optional<QString> code = account_admin::makeEnrolmentCode(store, command.first(), &error);
            if (!code)
                return fail(error, 1);
            std::printf("%s\n", qPrintable(*code));
            return 0;
        }
        if (verb == QLatin1String("approve-pairing") && command.size() == 2) {
            if (!account_admin::approvePairing(store, command.at(0), command.at(1),
                                               QDateTime::currentSecsSinceEpoch(), &error))
                return fail(error, 1);
            std::printf("approved %s\n", qPrintable(command.at(0).trimmed()));
            return 0;
        }
        if (verb == QLatin1String("decide-site-request") && command.size() == 2
            && (command.at(1) == QLatin1String("approve") || command.at(1) == QLatin1String("decline"))) {
            if (!account_admin::decideAccessRequest(store, command.at(0), command.at(1) == QLatin1String("approve"),
                                                    QDateTime::currentDateTimeUtc(), &error))
                return fail(error, 1);
            std::printf("%s %s\n", command.at(1) == QLatin1String("approve") ? "approved" : "declined",
                        qPrintable(command.at(0).trimmed()));
            return 0;
        }
        if (verb == QLatin1String("list") && command.isEmpty()) {
            const std::optional<account_state::State> state = store.read(&error);
            if (!state)
                return fail(error, 1);
            for (const QString& line : account_admin::describe(*state))
                std::printf("%s\n", qPrintable(line));
            return 0;
        }
        return fail(QStringLiteral("unknown command %1\n%2").arg(verb, QString::fromLatin1(usage)));
    }

    AccountServer server(options);
    QString error;
    if (!server.start(&error))
        return fail(error, 1);
    std::printf("%s\nprayer-data %s\n", qPrintable(server.rootAddress().toString()),
                qPrintable(server.prayerDataRoot().toString()));
    std::fflush(stdout);
    if (endWithInput) {
        // Reads its input away until it ends, then ends the service as SIGTERM would (the signal waits,
        // blocked in every thread, for sigwait below).
        std::thread([] {
            char buffer[256];
            while (true) {
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EINTR))
                    break;
            }
            ::kill(::getpid(), SIGTERM);
        }).detach();
    }
    int received = 0;
    sigwait(&endSignals, &received);
    return 0;
}
