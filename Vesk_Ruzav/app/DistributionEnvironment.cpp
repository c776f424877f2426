/*
 * Maps each environment to a fixed text and back, and keeps the user's choice in the defaults as
 * that text, so one table serves both writing and reading.
 */
#include "app/DistributionEnvironment.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Defaults.h"

namespace DistributionEnvironments {

QString rawValue(DistributionEnvironment environment)
{
    switch (environment) {
    case DistributionEnvironment::production:
        return QStringLiteral("production");
    case DistributionEnvironment::dev:
        return QStringLiteral("dev");
    }
    return {};
}

std::optional<DistributionEnvironment> fromRawValue(const QString& raw)
{
    // A further environment has to join this list as well as the switch above, or its stored text
    // would read back as none.
    for (const DistributionEnvironment environment : {DistributionEnvironment::production, DistributionEnvironment::dev}) {
        if (rawValue(environment) == raw)
            return environment;
    }
    return std::nullopt;
}

std::optional<DistributionEnvironment> stored(const platform::Defaults& standardDefaults)
{
    const QVariant value = standardDefaults.value(QString::fromLatin1(storageKey));
    // A value of another type, such as a number, counts as no choice and is not converted to text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return fromRawValue(value.toString());
}

void store(platform::Defaults& standardDefaults, DistributionEnvironment environment)
{
    standardDefaults.set(QString::fromLatin1(storageKey), rawValue(environment));
}

} // namespace DistributionEnvironments

QUrl identityBaseURL()
{
    return AccountServiceAddress::root();
}
