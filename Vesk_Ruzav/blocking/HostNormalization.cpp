/*
 * Reduces host text to one comparable key and tests domain membership by plain text comparison.
 */
#include "blocking/HostNormalization.h"

QString normalizeHost(const QString& text)
{
    QString host = text.toLower().trimmed();
    const qsizetype scheme = host.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        host.remove(0, scheme + 3);
    const qsizetype slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        host.truncate(slash);
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

bool hostIsWithinDomain(const QString& host, const QString& domain)
{
    if (host == domain)
        return true;
    return host.size() > domain.size() && host.endsWith(domain)
        && host.at(host.size() - domain.size() - 1) == QLatin1Char('.');
}
