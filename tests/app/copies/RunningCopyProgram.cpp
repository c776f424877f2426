// A copy of the application reduced to its start-up as a copy among copies, for the test that runs
// real processes: a launch with an address hands it to the copy that listens and ends; otherwise the
// single-instance rule over the process table, then the address channel. It prints "listening" once
// it holds the channel and "url <address>" for each address it receives, and quits when asked to.
//
//   RunningCopyProgram <socket path> [address]
#include "app/SingleInstanceRuzav.h"
#include "app/SystemQuitRequests.h"
#include "platform/Clock.h"
#include "platform/RunningCopies.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {
void say(const QByteArray& line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;
    const QString socket = arguments.at(1);
    if (arguments.size() > 2 && platform::SingleInstanceChannel::handOff(socket, QUrl(arguments.at(2)))) {
        say("handed off");
        return 0;
    }

    platform::ProcRunningCopies copies;
    platform::SystemClock clock;
    SingleInstanceRuzav rule(copies, clock, [] {
        say("yielded");
        ::_exit(0);
    });
    platform::SingleInstanceChannel channel(socket);
    QObject::connect(&channel, &platform::SingleInstanceChannel::urlReceived,
                     [](const QUrl& url) { say("url " + url.toEncoded()); });
    SystemQuitRequests quitRequests(QDBusConnection(QStringLiteral("none")));
    QObject::connect(&quitRequests, &SystemQuitRequests::quitRequested, &app, &QCoreApplication::quit);
    if (!rule.ensureSingleInstance(channel))
        return 0;

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (channel.isListening()) {
            say("listening");
            watch.stop();
        }
    });
    watch.start(10);
    return app.exec();
}
