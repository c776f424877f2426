#include "SafeInternetService.h"

#include "DnsControlServer.h"
#include "DnsControlState.h"
#include "ForwardingDnsFilter.h"
#include "ResolverSwitch.h"
#include "SafeInternetConfig.h"

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int stopPipe[2] = {-1, -1};

void requestStop(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &byte, 1);
}

} // namespace

int runSafeInternetService(const SafeInternetServiceOptions& options, QTextStream& log)
{
    const platform::Paths machine = platform::Paths::underRoot(options.root);
    const auto at = [&](const char* path) { return QDir::cleanPath(machine.fixed(QString::fromLatin1(path))); };

    // A stop asked for from here on ends the event loop, and the clean stop below runs.
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        log << "dns: cannot set up the stop signals" << Qt::endl;
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    QSocketNotifier stopNotifier(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, [] { QCoreApplication::exit(0); });

    QString error;
    std::optional<SafeInternetConfig> config = SafeInternetConfig::read(at(SafeInternetConfig::defaultPath), &error);
    if (!config) {
        log << "dns: cannot read the configuration: " << error << Qt::endl;
        return 1;
    }
    config->allowedResolvers << options.trialResolvers;

    DnsControlOptions control;
    control.socketPath = at(DnsControlOptions::defaultSocketPath);
    control.statePath = at(DnsControlOptions::defaultStatePath);
    control.isAllowedPeer = DnsControlOptions::rootOrConsoleUser(options.seatFile);
    control.report = [&log](const QString& line) { log << "dns: " << line << Qt::endl; };

    ResolverSwitchOptions switchOptions;
    switchOptions.root = options.root;
    ResolverSwitch resolverSwitch(switchOptions);

    // What a previous run left: on when the stored configuration is enabled (its forwarder comes up
    // with the server below), put back otherwise. An unreadable state keeps the machine as it is.
    const QString listen = config->listenAddress.toString();
    const std::optional<DnsControlState> state = DnsControlState::read(control.statePath, &error);
    if (!state)
        log << "dns: cannot read the state: " << error << Qt::endl;
    else if (!resolverSwitch.recover(state->enabled ? std::optional<QString>(listen) : std::nullopt, &error))
        log << "dns: cannot recover the resolver: " << error << Qt::endl;

    platform::SystemClock clock;
    ForwardingDnsFilter::Options filterOptions;
    filterOptions.forwarder.listenAddress = config->listenAddress;
    filterOptions.forwarder.clock = &clock;
    filterOptions.forwarder.extraCaCertificates = options.trialCaCertificates;
    filterOptions.allowedResolvers = config->allowedResolvers;
    filterOptions.addressFile = at("/var/lib/vesk-redav/resolver-addresses.json");
    ForwardingDnsFilter filter(filterOptions, resolverSwitch);


    int status = 1;
    {
        DnsControlServer server(control, filter, clock);
        if (!server.start(&error)) {
            log << "dns: cannot serve " << control.socketPath << ": " << error << Qt::endl;
        } else {
            log << "dns: serving " << control.socketPath << ", forwarder on " << listen << Qt::endl;
            status = QCoreApplication::exec();
        }
    }
    // A stopped daemon never leaves the machine pointing at a forwarder that no longer answers.
    if (!filter.turnOff(&error)) {
        log << "dns: cannot put the resolver back: " << error << Qt::endl;
        status = 1;
    }
    log << "dns: stopped" << Qt::endl;
    return status;
}
