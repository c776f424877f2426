#pragma once

#include <QSet>
#include <QString>

namespace platform {

// The system's own name resolution, as applications see it (whatever resolver, filter or VPN is in force).
class NameLookup {
public:
    virtual ~NameLookup() = default;

    // The numeric addresses (IPv4 and IPv6 texts) the name resolves to; empty on any failure. Blocks
    // until the system answers: call it off the GUI thread. Safe from any thread.
    virtual QSet<QString> resolveAddresses(const QString& host) = 0;
};

// getaddrinfo (stream sockets, any address family), each answer turned into its numeric text.
class SystemNameLookup final : public NameLookup {
public:
    QSet<QString> resolveAddresses(const QString& host) override;
};

} // namespace platform
