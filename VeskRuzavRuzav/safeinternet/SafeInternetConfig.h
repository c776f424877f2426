#pragma once

#include "DnsControlServer.h"
#include "DohForwarder.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The machine's Safe Internet configuration, a root-owned text file. One setting a line, blank lines
// and lines starting with '#' ignored:
//   listen <IP address>                  the forwarder's loopback address (port 53); default 127.0.2.53
//   resolver <https URL> [<level>] [<IP address>...]   a DNS-over-HTTPS resolver the daemon may use,
//                                        how strongly it filters (strong, moderate, weak, or fallback
//                                        for the fallback resolver; left out: it counts as filtering
//                                        nothing, so no lock lets it in) and the addresses to reach it
//                                        by (optional)
// The resolvers named replace the built-in ones (the DNS-over-HTTPS endpoints of the application's
// presets at their levels, and the family-safe fallback resolver the application falls back to, with
// its addresses); a file naming none keeps those.
struct SafeInternetConfig {
    static constexpr const char* defaultPath = "/etc/vesk-redav/safe-internet.conf";
    static constexpr qint64 maxFileSize = 64 * 1024;

    QHostAddress listenAddress = QHostAddress(QStringLiteral("127.0.2.53"));
    QList<DohUpstream> allowedResolvers = builtInResolvers();
    // Where each allowed resolver stands against a lock, by its URL as compared; a resolver without an
    // entry filters nothing the daemon knows of.
    QHash<QUrl, DnsResolverStanding> standings = builtInStandings();

    // https://{strong,moderate,weak}.veskdns.quorle.com/dns-query, without addresses, and
    // https://family.cloudflare-dns.com/dns-query with its four addresses.
    static QList<DohUpstream> builtInResolvers();
    static QHash<QUrl, DnsResolverStanding> builtInStandings();

    // Nothing, with the line at fault, when the text is not such a file.
    static std::optional<SafeInternetConfig> parse(const QByteArray& text, QString* error = nullptr);
    // The file at the absolute `path`, walked from "/" without following links: the defaults when it
    // (or its folder) does not exist; nothing when it cannot be read, is a link or no regular file, is
    // owned by anyone but the superuser, is writable by others, or does not parse.
    static std::optional<SafeInternetConfig> read(const QString& path, QString* error = nullptr);

    // The allowed resolver of `url`; nullptr when the machine does not allow it.
    const DohUpstream* allowed(const QUrl& url) const;
    // Where the resolver of `settings` stands: an allowed DNS-over-HTTPS resolver's standing; nowhere for
    // anything else.
    DnsResolverStanding standingOf(const platform::DnsSettings& settings) const;
    // The first of `resolvers` whose URL is `url` (scheme and host in any case, the path cleaned); nullptr
    // when none is.
    static const DohUpstream* find(const QList<DohUpstream>& resolvers, const QUrl& url);
};
