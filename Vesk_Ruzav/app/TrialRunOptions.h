#pragma once

#include "platform/ServicesConfiguration.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// What a trial run's command line asks of its network: the DNS configuration of a root daemon behind a
// control socket (instead of the simulated one), and a local DNS-over-HTTPS resolver that every
// filtering level names (instead of the real network's). Read only in the trial branch of the entry.
struct TrialDnsOptions {
    QString daemonSocket;         // empty: the simulated DNS configuration
    std::optional<QUrl> resolver; // none: the built-in hosts

    // The two options' values as given (empty when not given): the socket an absolute path, the resolver
    // an https address on this machine's loopback. The reason, naming the option, when either is not.
    static std::variant<TrialDnsOptions, QString> parse(const QString& socketOption, const QString& socket,
                                                        const QString& resolverOption, const QString& resolver);
};

// The outside services of a trial run: every one of them on this machine's loopback at a port nothing
// serves, so that whatever a run does not point at a local fake of its own fails at once and never
// leaves the machine. Installed (ServicesConfiguration::install) before the services are made; the
// run's fakes named in the environment still take precedence for the services that read one.
platform::ServicesConfiguration trialRunServices();
