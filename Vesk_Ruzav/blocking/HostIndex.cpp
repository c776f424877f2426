/*
 * Maps each domain to its first list position and answers a host by looking up the host and its
 * parent domains there.
 */
#include "blocking/HostIndex.h"

HostIndex HostIndex::ofDomains(const QStringList& domains)
{
    HostIndex index;
    index.m_positions.reserve(domains.size());
    for (const QString& domain : domains)
        index.add(domain, EmptyEntries::keep);
    return index;
}

void HostIndex::add(const QString& domain, EmptyEntries empties)
{
    if (domain.isEmpty() && empties == EmptyEntries::drop)
        return;
    // Repeats keep the first position but still use one up: "a", "a", "b" gives a = 0 and b = 2.
    if (!m_positions.contains(domain))
        m_positions.insert(domain, m_next);
    ++m_next;
}

qsizetype HostIndex::positionOf(const QString& domain) const
{
    const auto it = m_positions.constFind(domain);
    return it == m_positions.cend() ? -1 : it.value();
}

bool HostIndex::contains(const QString& host) const
{
    return !m_positions.isEmpty()
        && anyDomainOf(host, [this](const QString& domain) { return positionOf(domain) >= 0; });
}

std::optional<QString> HostIndex::firstMatch(const QString& host) const
{
    if (m_positions.isEmpty())
        return std::nullopt;
    qsizetype best = -1;
    std::optional<QString> match;
    // Probes run from the longest domain to the shortest, not in list order, so none may end the
    // walk. With "example.com" listed before "b.example.com", the host "a.b.example.com" yields
    // "example.com".
    anyDomainOf(host, [&](const QString& domain) {
        const qsizetype position = positionOf(domain);
        if (position >= 0 && (best < 0 || position < best)) {
            best = position;
            match = QString(domain.constData(), domain.size()); // a copy: the view ends with the call
        }
        return false;
    });
    return match;
}
