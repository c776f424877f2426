#include "backend/AccountServiceAddress.h"

#include "backend/ServiceAddressOverride.h"

#include "platform/ServicesConfiguration.h"

namespace AccountServiceAddress {

QUrl defaultRoot()
{
    return normalisedRoot(platform::ServicesConfiguration::builtIn(platform::OutsideService::account));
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
    static ServiceAddressOverride instance(platform::OutsideService::account, environmentVariable,
                                           QStringLiteral("the account service's own address"));
    return instance;
}

} // namespace

std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal)
{
    const std::optional<QUrl> address = platform::ServicesConfiguration::judged(configured, refusal);
    if (!address)
        return std::nullopt;
    return normalisedRoot(*address);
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

QUrl resolve(const QUrl& root, const QString& relativePath)
{
    QUrl address = normalisedRoot(root);
    address.setPath(address.path() + relativePath);
    return address;
}

} // namespace AccountServiceAddress
