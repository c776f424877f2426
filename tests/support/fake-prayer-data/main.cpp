// vesk-fake-prayer-data [--revision N] [--codes a,b,c]: the prayer-data service's fake of the tests
// (FakePrayerData) as a program of its own, for trials. It prints "port <n>" on its first line and runs
// until SIGTERM or SIGINT, listening on 127.0.0.1 only.

#include "support/FakePrayerData.h"

#include <QCoreApplication>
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

    FakePrayerData fake;
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: vesk-fake-prayer-data [--revision N] [--codes a,b,c]\n");
            return 2;
        }
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (option == QLatin1String("--revision")) {
            bool ok = false;
            const qint64 revision = value.toLongLong(&ok);
            if (!ok) {
                std::fprintf(stderr, "vesk-fake-prayer-data: the revision is a whole number\n");
                return 2;
            }
            fake.setRevision(revision);
        } else if (option == QLatin1String("--codes")) {
            fake.setSupportedCodes(value.split(QLatin1Char(','), Qt::SkipEmptyParts));
        } else {
            std::fprintf(stderr, "usage: vesk-fake-prayer-data [--revision N] [--codes a,b,c]\n");
            return 2;
        }
    }
    if (!fake.start()) {
        std::fprintf(stderr, "vesk-fake-prayer-data: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("port %d\n", fake.rootAddress().port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&endSignals, &signal);
    return 0;
}
