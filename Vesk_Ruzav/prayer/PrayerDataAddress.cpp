#include "prayer/PrayerDataAddress.h"

#include "backend/AccountServiceAddress.h"
#include "backend/ServiceAddressOverride.h"
#include "platform/ServicesConfiguration.h"

namespace PrayerDataAddress {

namespace {

ServiceAddressOverride& addressOverride()
{
    static ServiceAddressOverride instance(platform::OutsideService::prayerData, environmentVariable,
                                           QStringLiteral("the prayer-data service's own address"));
    return instance;
}

} // namespace

QUrl defaultRoot()
{
    // The service's public address (the service itself lies outside this program).
    return AccountServiceAddress::normalisedRoot(platform::ServicesConfiguration::builtIn(platform::OutsideService::prayerData));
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
    return addressOverride().root();
}

} // namespace PrayerDataAddress
