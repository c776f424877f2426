#include "prayer/PrayerDataAddress.h"

#include "platform/Console.h"

#include <QHostAddress>
#include <QMutex>

#include <mutex>

namespace PrayerDataAddress {

namespace {

QMutex overrideMutex;
std::optional<QString> overrideText;

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The address without query or fragment, its path ending in "/".
QUrl normalisedRoot(QUrl address)
{
    address.setQuery(QString());
    address.setFragment(QString());
    if (!address.path().endsWith(QLatin1Char('/')))
        address.setPath(address.path() + QLatin1Char('/'));
    return address;
}

} // namespace

QUrl defaultRoot()
{
    // The service's public address (the service itself lies outside this program).
    return QUrl(QStringLiteral("https://prayer-data.veskruzav.example/"));
}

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
    QString refusal;
    if (const std::optional<QUrl> address = configuredRoot(configured, &refusal))
        return *address;
    static std::once_flag said;
    std::call_once(said, [&refusal] {
        platform::consoleLine(QStringLiteral("%1 is not used (%2); the built-in prayer-data address is.")
                                  .arg(QString::fromLatin1(environmentVariable), refusal));
    });
    return defaultRoot();
}

} // namespace PrayerDataAddress
