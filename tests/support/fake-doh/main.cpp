// vesk-fake-doh [name=a.b.c.d[/ttl] ...]: the tests' fake DNS-over-HTTPS resolver (FakeDohServer) as a
// program of its own, for trials. It prints "port <n>" and "ca <file>" (the test CA to trust, removed
// when the program ends), then answers at https://127.0.0.1:<n>/dns-query until SIGTERM or SIGINT.
// Names not given get NXDOMAIN.

#include "support/FakeDohServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // The signals that end the program wait for sigwait below; the server's threads inherit the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    FakeDohServer fake;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QStringList nameAndValue = argument.split(QLatin1Char('='));
        const QStringList addressAndTtl = nameAndValue.value(1).split(QLatin1Char('/'));
        bool ttlOk = true;
        const quint32 ttl = addressAndTtl.size() > 1 ? addressAndTtl[1].toUInt(&ttlOk) : 300;
        const QHostAddress address(addressAndTtl[0]);
        if (nameAndValue.size() != 2 || nameAndValue[0].isEmpty() || !ttlOk
            || address.protocol() != QAbstractSocket::IPv4Protocol) {
            std::fprintf(stderr, "usage: vesk-fake-doh [name=a.b.c.d[/ttl] ...]\n");
            return 2;
        }
        fake.addAddress(nameAndValue[0], address.toString(), ttl);
    }
    QString error;
    if (!fake.start(&error)) {
        std::fprintf(stderr, "vesk-fake-doh: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("port %d\nca %s\n", fake.port(), qPrintable(FakeDohServer::caFile()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&endSignals, &signal);
    return 0;
}
