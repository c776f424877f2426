#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The one host key the whole application compares: lower case, trimmed, without a scheme, a path,
// trailing dots or one leading "www." label. A port, or a user name before the host, stays as it is.
// Pure; safe on any thread.
QString normalizeHost(const QString& text);

// True when `host` is `domain` or lies under it ("a.b.example.com" under "example.com"); a host
// that merely ends with the same letters ("myexample.com") does not.
bool hostIsWithinDomain(const QString& host, const QString& domain);

// The first of `domains`, in list order, that `host` equals or lies under; nullopt when none does.
// The domains are compared as given.
std::optional<QString> firstMatchingDomain(const QString& host, const QStringList& domains);

// True when `host` (already normalised) equals or lies under the normalised `domain` of some entry
// of `domains`, a set of web domains (any range whose elements have a `domain` text). The entries
// are normalised on every call; the sets are small.
template <typename DomainSet>
bool hostMatchesDomainSet(const DomainSet& domains, const QString& host)
{
    for (const auto& entry : domains) {
        if (hostIsWithinDomain(host, normalizeHost(entry.domain)))
            return true;
    }
    return false;
}
