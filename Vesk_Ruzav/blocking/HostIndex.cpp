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
    if (!m_positions.contains(domain))
        m_positions.insert(domain, m_next);
    ++m_next;
}

qsizetype HostIndex::positionOf(const QChar* text, qsizetype length) const
{
    // A view of the host's own characters: no copy is made for the probe.
    const QString probe = QString::fromRawData(text, length);
    const auto it = m_positions.constFind(probe);
    return it == m_positions.cend() ? -1 : it.value();
}

bool HostIndex::contains(const QString& host) const
{
    if (m_positions.isEmpty())
        return false;
    const QChar* text = host.constData();
    const qsizetype size = host.size();
    if (positionOf(text, size) >= 0)
        return true;
    // The host lies under a domain when the domain is what follows one of the host's dots.
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == QLatin1Char('.') && positionOf(text + i + 1, size - i - 1) >= 0)
            return true;
    }
    return false;
}

std::optional<QString> HostIndex::firstMatch(const QString& host) const
{
    if (m_positions.isEmpty())
        return std::nullopt;
    const QChar* text = host.constData();
    const qsizetype size = host.size();
    qsizetype best = positionOf(text, size);
    qsizetype bestStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != QLatin1Char('.'))
            continue;
        const qsizetype position = positionOf(text + i + 1, size - i - 1);
        if (position >= 0 && (best < 0 || position < best)) {
            best = position;
            bestStart = i + 1;
        }
    }
    if (best < 0)
        return std::nullopt;
    return host.mid(bestStart);
}
