#pragma once

#include "DnsFilterBackend.h"
#include "DohForwarder.h"
#include "ResolverSwitch.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The daemon's real filter backend: the DNS-over-HTTPS forwarder on its loopback address and the
// machine's resolver pointed at it.
//
// turnOn takes a DNS-over-HTTPS configuration whose URL the machine allows (anything else is refused
// with the reason: the forwarder carries DNS-over-HTTPS only). The resolver is reached by the
// addresses the machine's configuration gives it, else the DNS configuration's server addresses, else
// the URL's own address, else the host looked up once while the machine still resolves by itself, so that the
// forwarder never asks itself for its resolver's name. It starts the forwarder, then points the
// machine's resolver at it; while both are in place it only moves the forwarder to the new resolver. turnOff puts the machine's resolver back first,
// then stops the forwarder. A step that fails undoes the earlier ones: the machine resolves as before.
// Addresses it looked up are kept in its address file for the next run.
class ForwardingDnsFilter final : public DnsFilterBackend {
public:
    struct Options {
        // Its listening address and port, clock and bounds; `upstreams` is set here.
        DohForwarder::Options forwarder;
        // The resolvers the machine allows (SafeInternetConfig::allowedResolvers).
        QList<DohUpstream> allowedResolvers;
        // The host's addresses by the machine's own name resolution; the default asks the system. It
        // runs on a thread of its own (it may block), one at a time per host. A copy of it runs there,
        // and the filter does not wait for it when destroyed: it may outlive the filter, so it owns
        // whatever it touches.
        std::function<QList<QHostAddress>(const QString& host)> lookUp;
        // How long turnOn waits for a look-up: the daemon answers nobody meanwhile. A look-up still
        // running then fails this turnOn and is kept: its answer serves the next one.
        std::chrono::milliseconds lookUpWait{3000};
        // Where the addresses looked up are kept for the next run (a root-owned file), which starts with
        // the machine already pointing at the forwarder and cannot look them up; empty: kept in memory.
        QString addressFile;
    };

    ForwardingDnsFilter(Options options, ResolverSwitch& resolverSwitch);
    ~ForwardingDnsFilter() override;

    bool turnOn(const platform::DnsSettings& settings, QString* error) override;
    bool turnOff(QString* error) override;

    // The running forwarder; nullptr while filtering is off.
    DohForwarder* forwarder() const { return m_forwarder.get(); }

private:
    std::optional<DohUpstream> upstreamFor(const platform::DnsSettings& settings, QString* error);
    void readAddresses();
    void writeAddresses() const;

    Options m_options;
    ResolverSwitch& m_switch;
    std::unique_ptr<DohForwarder> m_forwarder;
    DohUpstream m_current;
    QHash<QString, QList<QHostAddress>> m_lookedUp;
    struct LookUp;
    // The look-ups started and not yet taken, by host.
    QHash<QString, std::shared_ptr<LookUp>> m_lookUps;
    // Waits at most lookUpWait for the host's addresses; nothing when they did not come.
    std::optional<QList<QHostAddress>> lookUp(const QString& host);
};
