#include "prayer/PrayerDataAddress.h"

#include "backend/AccountServiceAddress.h"
#include "backend/ServiceAddressOverride.h"

namespace PrayerDataAddress {

namespace {

ServiceAddressOverride& addressOverride()
{
    static ServiceAddressOverride instance(environmentVariable, QStringLiteral("the built-in prayer-data address"));
    return instance;
}

} // namespace

QUrl defaultRoot()
{
    // The service's public address (the service itself lies outside this program).
    return QUrl(QStringLiteral("https://prayer-data.veskruzav.example/"));
}

std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal)
{
    // The same judgement as the account service's address: https, or http to this machine only.
    return AccountServiceAddress::configuredRoot(configured, refusal);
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

} // namespace PrayerDataAddress
