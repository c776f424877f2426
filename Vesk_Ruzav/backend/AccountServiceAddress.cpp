#include "backend/AccountServiceAddress.h"

#include "backend/ServiceAddressOverride.h"

#include <QHostAddress>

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

namespace {

ServiceAddressOverride& addressOverride()
{
    static ServiceAddressOverride instance(environmentVariable, QStringLiteral("the account service's own address"));
    return instance;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal)
{
    const auto refuse = [refusal](const QString& why) -> std::optional<QUrl> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    const QUrl address(configured, QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return refuse(QStringLiteral("it is no http or https address with a host"));
    if (scheme == QLatin1String("http") && !isLoopbackHost(address.host()))
        return refuse(QStringLiteral("plain http is taken only for this machine's loopback addresses"));
    return normalisedRoot(address);
}

void setOverride(std::optional<QString> configured)
{
    addressOverride().set(std::move(configured));
}

std::optional<QString> currentOverride()
{
    return addressOverride().current();
}

void overrideFromEnvironment()
{
    addressOverride().takeFromEnvironment();
}

QUrl root()
{
    return addressOverride().rootOr(defaultRoot());
}

QUrl resolve(const QUrl& root, const QString& relativePath)
{
    QUrl address = normalisedRoot(root);
    address.setPath(address.path() + relativePath);
    return address;
}

} // namespace AccountServiceAddress
