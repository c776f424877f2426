#include "backend/AnalyticsSetup.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Defaults.h"
#include "platform/ProductAnalytics.h"
#include "platform/ServicesConfiguration.h"

namespace AnalyticsSetup {

QString projectKey(const platform::Defaults& standardDefaults)
{
    const QString stored = standardDefaults.string(QString::fromLatin1(projectKeyKey)).value_or(QString()).trimmed();
    return stored.isEmpty() ? QString::fromLatin1(defaultProjectKey) : stored;
}

QUrl host()
{
    // Judged as the account service's address is: events carry identities, so they travel over https, or
    // stay on this machine.
    return AccountServiceAddress::normalisedRoot(
        platform::ServicesConfiguration::installed().address(platform::OutsideService::analytics));
}

void configure(platform::ProductAnalyticsClient& client, const platform::Defaults& standardDefaults)
{
    client.configure(projectKey(standardDefaults), host());
    client.registerSuperProperties({{QString::fromLatin1(buildChannelProperty), QString::fromLatin1(buildChannel)}});
}

} // namespace AnalyticsSetup
