/*
 * Answers where the store lookup is served and which icon addresses may be shown. One override
 * object, shared by the whole process, stands behind it: setOverride and overrideFromEnvironment
 * change it, and root() reads it. lookupAddress and isAllowedIconAddress ask root() at each use
 * and keep no copy of their own.
 */
#include "account/AppLookupAddress.h"

#include "backend/AccountServiceAddress.h"
#include "backend/ServiceAddressOverride.h"

#include "platform/ServicesConfiguration.h"

namespace AppLookupAddress {

namespace {

ServiceAddressOverride& addressOverride()
{
    static ServiceAddressOverride instance(platform::OutsideService::appLookup, environmentVariable,
                                           QStringLiteral("the lookup's own address"));
    return instance;
}

} // namespace

QUrl defaultRoot()
{
    return AccountServiceAddress::normalisedRoot(platform::ServicesConfiguration::builtIn(platform::OutsideService::appLookup));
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
    return addressOverride().root();
}

QUrl lookupAddress()
{
    return AccountServiceAddress::resolve(root(), QStringLiteral("lookup"));
}

bool isLoopbackHost(const QString& host)
{
    return platform::ServicesConfiguration::isLoopbackHost(host);
}

bool isAllowedIconAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http") || !isLoopbackHost(address.host()))
        return false;
    // Only http icons on a loopback host get this far. With the lookup on http at localhost they
    // pass, whatever the two ports are; with an https lookup they are refused.
    const QUrl lookup = root();
    return lookup.scheme() == QLatin1String("http") && isLoopbackHost(lookup.host());
}

} // namespace AppLookupAddress
