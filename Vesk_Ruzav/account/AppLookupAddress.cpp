#include "account/AppLookupAddress.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Console.h"

#include <QHostAddress>
#include <QMutex>

#include <mutex>

namespace AppLookupAddress {

namespace {

QMutex overrideMutex;
std::optional<QString> overrideText;

} // namespace

QUrl defaultRoot()
{
    return QUrl(QStringLiteral("https://apps.quorle.com/"));
}

void setOverride(std::optional<QString> configured)
{
    const QMutexLocker lock(&overrideMutex);
    overrideText = std::move(configured);
}

std::optional<QString> currentOverride()
{
    const QMutexLocker lock(&overrideMutex);
    return overrideText;
}

void overrideFromEnvironment()
{
    const QString configured = qEnvironmentVariable(environmentVariable);
    if (!configured.isEmpty())
        setOverride(configured);
}

QUrl root()
{
    const QString configured = currentOverride().value_or(QString());
    if (configured.isEmpty())
        return defaultRoot();
    // The same judgement as the account service's address: https, or http to this machine only.
    QString refusal;
    if (const std::optional<QUrl> address = AccountServiceAddress::configuredRoot(configured, &refusal))
        return *address;
    static std::once_flag said;
    std::call_once(said, [&refusal] {
        platform::consoleLine(QStringLiteral("%1 is not used (%2); the built-in lookup address is.")
                                  .arg(QString::fromLatin1(environmentVariable), refusal));
    });
    return defaultRoot();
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
