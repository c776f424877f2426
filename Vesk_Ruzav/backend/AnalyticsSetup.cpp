#include "backend/AnalyticsSetup.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Defaults.h"
#include "platform/ProductAnalytics.h"

namespace AnalyticsSetup {

QString projectKey(const platform::Defaults& standardDefaults)
{
    const QString stored = standardDefaults.string(QString::fromLatin1(projectKeyKey)).value_or(QString()).trimmed();
    return stored.isEmpty() ? QString::fromLatin1(defaultProjectKey) : stored;
}

QUrl host(const platform::Defaults& standardDefaults)
{
    // The same rule as the account service's address: events carry identities, so they travel over
    // https, or stay on this machine.
    if (const std::optional<QString> stored = standardDefaults.string(QString::fromLatin1(hostKey))) {
        if (const std::optional<QUrl> address = AccountServiceAddress::configuredRoot(stored->trimmed()))
            return *address;
    }
    return QUrl(QString::fromLatin1(defaultHost));
}

void configure(platform::ProductAnalyticsClient& client, const platform::Defaults& standardDefaults)
{
    client.configure(projectKey(standardDefaults), host(standardDefaults));
    client.registerSuperProperties({{QString::fromLatin1(buildChannelProperty), QString::fromLatin1(buildChannel)}});
}

} // namespace AnalyticsSetup
