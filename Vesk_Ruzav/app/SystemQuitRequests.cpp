#include "app/SystemQuitRequests.h"

#include "app/LogindSessionEnd.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler only writes to this socket; the GUI thread reads it.
int signalSocket[2] = {-1, -1};

extern "C" void forwardSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const auto written = ::write(signalSocket[0], &byte, 1);
}

constexpr int forwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

SystemQuitRequests::SystemQuitRequests(QDBusConnection systemBus, QObject* parent)
    : QObject(parent)
    , m_sessionEnd(new LogindSessionEnd(std::move(systemBus), this))
{
    connect(m_sessionEnd, &LogindSessionEnd::sessionEnding, this,
            [this] { emit quitRequested(QuitReason::sessionEnding); });
    if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        signalSocket[0] = signalSocket[1] = -1;
    }
    if (signalSocket[1] >= 0) {
        m_notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SystemQuitRequests::readSignal);
        struct sigaction action {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : forwardedSignals)
            ::sigaction(signal, &action, nullptr);
    }
}

SystemQuitRequests::~SystemQuitRequests()
{
    if (m_notifier) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (const int signal : forwardedSignals)
            ::sigaction(signal, &action, nullptr);
    }
}

void SystemQuitRequests::readSignal()
{
    char byte = 0;
    if (::read(signalSocket[1], &byte, 1) == 1)
        emit quitRequested(QuitReason::request);
}
