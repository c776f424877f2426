#include "account/AppLookupAddress.h"

#include "backend/AccountServiceAddress.h"
#include "backend/ServiceAddressOverride.h"

#include <QHostAddress>

namespace AppLookupAddress {

namespace {

ServiceAddressOverride& addressOverride()
{
    static ServiceAddressOverride instance(environmentVariable, QStringLiteral("the built-in lookup address"));
    return instance;
}

} // namespace

QUrl defaultRoot()
{
    return QUrl(QStringLiteral("https://apps.quorle.com/"));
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

QUrl lookupAddress()
{
    return AccountServiceAddress::resolve(root(), QStringLiteral("lookup"));
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedIconAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http") || !isLoopbackHost(address.host()))
        return false;
    const QUrl lookup = root();
    return lookup.scheme() == QLatin1String("http") && isLoopbackHost(lookup.host());
}

} // namespace AppLookupAddress
