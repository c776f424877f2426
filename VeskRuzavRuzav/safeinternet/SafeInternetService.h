#pragma once

#include "DohForwarder.h"
#include "ResolverSwitch.h"

#include <QList>
#include "platform/Clock.h"
#include <QSslCertificate>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

// What the `dns` verb runs: the daemon's Safe Internet service, from start to a clean stop.
struct SafeInternetServiceOptions {
    // The machine's root: "/" for real, a scratch folder in tests and trials. The configuration, the
    // control socket, the state files and the resolver's files are all under it.
    QString root = QStringLiteral("/");
    // logind's seat file, which names the console user allowed on the socket.
    QString seatFile = QStringLiteral("/run/systemd/seats/seat0");
    // Trial runs only: a resolver allowed besides the configuration's, and the certificates its TLS is
    // checked against besides the system's.
    QList<DohUpstream> trialResolvers;
    QList<QSslCertificate> trialCaCertificates;
    // Tests only: what the resolver switch asks of the running system (the system bus's otherwise),
    // and the forwarder's port (53 otherwise).
    std::optional<ResolverSystem> resolverSystem;
    std::optional<quint16> forwarderPort;
};

class DnsControlServer;
class ForwardingDnsFilter;
struct SafeInternetConfig;

// The daemon's Safe Internet service: the machine's configuration, the control socket and the
// forwarding backend. start() finishes what a previous run left and serves; stop() (also on
// destruction) puts the machine's resolver back and stops the forwarder, leaving the stored state as it
// is, so that the next start turns filtering on again.
//
// What a previous run left is finished in one step: with the stored configuration enabled the server's
// start turns filtering on, which brings the forwarder up and completes (or renews) the resolver's
// pointing at it, so the resolver is written and reloaded once; otherwise (the configuration disabled,
// its switch-on failed, or the machine's configuration unreadable) whatever a previous run left in place
// is put back, so that the machine never points at a forwarder that does not answer. An unreadable state
// keeps the machine as it is.
class SafeInternetService {
public:
    SafeInternetService(SafeInternetServiceOptions options, QTextStream& log);
    ~SafeInternetService();
    SafeInternetService(const SafeInternetService&) = delete;
    SafeInternetService& operator=(const SafeInternetService&) = delete;

    // False, with a line in the log, when the configuration cannot be read or the socket cannot be served.
    bool start();
    // False, with a line in the log, when the resolver could not be put back. Safe to call again.
    bool stop();

    // While started: the control server and the backend.
    DnsControlServer* server() const { return m_server.get(); }
    ForwardingDnsFilter* filter() const { return m_filter.get(); }

private:
    // Puts back what a previous run left in the machine's resolver files, with a line in the log when it
    // cannot.
    void putBackWhatWasLeft();

    SafeInternetServiceOptions m_options;
    QTextStream& m_log;
    std::unique_ptr<platform::Clock> m_clock;
    std::unique_ptr<SafeInternetConfig> m_config;
    std::unique_ptr<ResolverSwitch> m_switch;
    std::unique_ptr<ForwardingDnsFilter> m_filter;
    std::unique_ptr<DnsControlServer> m_server;
};

// Reads the machine's configuration, finishes what a previous run left (the resolver pointed at the
// forwarder when the stored configuration is enabled and the forwarder comes up, put back otherwise), serves the control socket
// with the forwarding backend, and runs the event loop until SIGTERM or SIGINT. On that clean stop the
// machine's resolver is put back and the forwarder stopped; the stored state stays as it is, so that
// the next start turns filtering on again. Lines on what it did go to `log`. Its status: 0 after a
// clean stop, 1 when the configuration cannot be read or the socket cannot be served.
int runSafeInternetService(const SafeInternetServiceOptions& options, QTextStream& log);
