#include "prayer/PrayerDataAddress.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Console.h"

#include <QMutex>

#include <mutex>

namespace PrayerDataAddress {

namespace {

QMutex overrideMutex;
std::optional<QString> overrideText;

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
