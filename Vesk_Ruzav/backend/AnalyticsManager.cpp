/*
 * Forwards analytics events and identity changes to a client held by reference, which must outlive
 * the manager. An event given by case is sent under its catalogue name, while one given as text
 * must first be found in the catalogue. The shared instance is a bare pointer that is not deleted
 * here, so whoever installs it keeps ownership.
 */
#include "backend/AnalyticsManager.h"

#include "platform/Analytics.h"
#include "platform/Console.h"

#include <QMutex>
#include <QSet>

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

void AnalyticsManager::capture(AnalyticsEvent event, const QVariantMap& properties)
{
    m_client.capture(AnalyticsCatalogue::name(event), properties);
}

void AnalyticsManager::capture(const QString& event, const QVariantMap& properties)
{
    if (AnalyticsCatalogue::eventNamed(event)) {
        m_client.capture(event, properties);
        return;
    }
    // Events may come from any thread.
    static QMutex mutex;
    // Static, so all managers in the process share one set of names already reported.
    static QSet<QString> refused;
    QMutexLocker lock(&mutex);
    if (!refused.contains(event)) {
        refused.insert(event);
        platform::consoleLine(QStringLiteral("Analytics: \"%1\" is no catalogued event and is not sent.").arg(event));
    }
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
