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

void AnalyticsManager::alias(const QString& distinctId)
{
    m_client.alias(distinctId);
}

void AnalyticsManager::identify(const QString& distinctId, const QVariantMap& userProperties)
{
    m_client.identify(distinctId, userProperties);
}

void AnalyticsManager::reset()
{
    m_client.reset();
}
