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

SafeInternetService::SafeInternetService(SafeInternetServiceOptions options, QTextStream& log)
    : m_options(std::move(options))
    , m_log(log)
    , m_clock(std::make_unique<platform::SystemClock>())
{
}

SafeInternetService::~SafeInternetService()
{
    stop();
}

bool SafeInternetService::start()
{
    const platform::Paths machine = platform::Paths::underRoot(m_options.root);
    const auto at = [&](const char* path) { return QDir::cleanPath(machine.fixed(QString::fromLatin1(path))); };

    ResolverSwitchOptions switchOptions;
    switchOptions.root = m_options.root;
    if (m_options.resolverSystem)
        switchOptions.system = *m_options.resolverSystem;
    m_switch = std::make_unique<ResolverSwitch>(switchOptions);

    QString error;
    std::optional<SafeInternetConfig> config = SafeInternetConfig::read(at(SafeInternetConfig::defaultPath), &error);
    if (!config) {
        m_log << "dns: cannot read the configuration: " << error << Qt::endl;
        // Nothing will answer at the forwarder's address: whatever a previous run left pointing at it is
        // put back, so that the machine resolves names by itself.
        putBackWhatWasLeft();
        return false;
    }
    config->allowedResolvers << m_options.trialResolvers;
    m_config = std::make_unique<SafeInternetConfig>(*config);

    DnsControlOptions control;
    control.socketPath = at(DnsControlOptions::defaultSocketPath);
    control.statePath = at(DnsControlOptions::defaultStatePath);
    control.isAllowedPeer = DnsControlOptions::rootOrConsoleUser(m_options.seatFile);
    control.standingOf = [config = m_config.get()](const platform::DnsSettings& settings) {
        return config->standingOf(settings);
    };
    control.report = [log = &m_log](const QString& line) { *log << "dns: " << line << Qt::endl; };

    const QString listen = m_config->listenAddress.toString();
    const std::optional<DnsControlState> state = DnsControlState::read(control.statePath, &error);
    if (!state)
        m_log << "dns: cannot read the state: " << error << Qt::endl;

    ForwardingDnsFilter::Options filterOptions;
    filterOptions.forwarder.listenAddress = m_config->listenAddress;
    if (m_options.forwarderPort)
        filterOptions.forwarder.port = *m_options.forwarderPort;
    filterOptions.forwarder.clock = m_clock.get();
    filterOptions.forwarder.extraCaCertificates = m_options.trialCaCertificates;
    filterOptions.allowedResolvers = m_config->allowedResolvers;
    filterOptions.addressFile = at("/var/lib/vesk-redav/resolver-addresses.json");
    m_filter = std::make_unique<ForwardingDnsFilter>(filterOptions, *m_switch);

    m_server = std::make_unique<DnsControlServer>(control, *m_filter, *m_clock);
    const bool serving = m_server->start(state, &error);
    if (!serving)
        m_log << "dns: cannot serve " << control.socketPath << ": " << error << Qt::endl;

    // What a previous run left: with the stored configuration enabled, the server's start has turned
    // filtering on and so completed it (the resolver written and reloaded once). Whenever the forwarder
    // is not running after it (filtering off, or its switch-on failed), it is put back, so that the machine
    // never points at an address where nothing answers; the server tries the switch-on again at each
    // request and every half minute. An unreadable state keeps the machine as it is.
    if (state && !m_filter->forwarder())
        putBackWhatWasLeft();
    if (!serving)
        return false;
    m_log << "dns: serving " << control.socketPath << ", forwarder on " << listen << Qt::endl;
    return true;
}

void SafeInternetService::putBackWhatWasLeft()
{
    QString error;
    if (!m_switch->recover(std::nullopt, &error))
        m_log << "dns: cannot recover the resolver: " << error << Qt::endl;
}

bool SafeInternetService::stop()
{
    m_server.reset();
    if (!m_filter)
        return true;
    // A stopped daemon never leaves the machine pointing at a forwarder that no longer answers.
    QString error;
    const bool putBack = m_filter->turnOff(&error);
    if (!putBack)
        m_log << "dns: cannot put the resolver back: " << error << Qt::endl;
    m_filter.reset();
    m_switch.reset();
    m_log << "dns: stopped" << Qt::endl;
    return putBack;
}

int runSafeInternetService(const SafeInternetServiceOptions& options, QTextStream& log)
{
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

    SafeInternetService service(options, log);
    int status = service.start() ? QCoreApplication::exec() : 1;
    if (!service.stop())
        status = 1;
    return status;
}
