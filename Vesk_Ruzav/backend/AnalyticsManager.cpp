#include "backend/AnalyticsManager.h"

#include "platform/Analytics.h"

namespace {
AnalyticsManager* sharedManager = nullptr;
}

AnalyticsManager::AnalyticsManager(platform::AnalyticsClient& client)
    : m_client(client)
{
}

AnalyticsManager* AnalyticsManager::shared()
{
    return sharedManager;
}

void AnalyticsManager::setShared(AnalyticsManager* instance)
{
    sharedManager = instance;
}

void AnalyticsManager::capture(const QString& event, const QVariantMap& properties)
{
    m_client.capture(event, properties);
}
