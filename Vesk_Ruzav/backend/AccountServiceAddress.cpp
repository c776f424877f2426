#include "backend/AccountServiceAddress.h"

namespace AccountServiceAddress {

QUrl defaultRoot()
{
    return QUrl(QStringLiteral("https://id.quorle.com/"));
}

QUrl normalisedRoot(QUrl address)
{
    QString path = address.path();
    if (!path.endsWith(QLatin1Char('/')))
        address.setPath(path + QLatin1Char('/'));
    address.setQuery(QString());
    address.setFragment(QString());
    return address;
}

QUrl root()
{
    const QString configured = qEnvironmentVariable(environmentVariable);
    if (!configured.isEmpty()) {
        const QUrl address(configured, QUrl::StrictMode);
        const QString scheme = address.scheme();
        if (address.isValid() && !address.host().isEmpty()
            && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
            return normalisedRoot(address);
    }
    return defaultRoot();
}

QUrl resolve(const QUrl& root, const QString& relativePath)
{
    QUrl address = normalisedRoot(root);
    address.setPath(address.path() + relativePath);
    return address;
}

} // namespace AccountServiceAddress
