/*
 * Merges stored super-properties into each event and passes events and identity calls on to the
 * sink. The mutex guards the stored settings and is not held while the sink is called.
 */
#include "platform/ProductAnalytics.h"

namespace platform {

ProductAnalyticsClient::ProductAnalyticsClient(AnalyticsClient& sink)
    : m_sink(sink)
{
}

void ProductAnalyticsClient::configure(const QString& projectKey, const QUrl& host)
{
    QMutexLocker lock(&m_mutex);
    m_projectKey = projectKey;
    m_host = host;
}

void ProductAnalyticsClient::registerSuperProperties(const QVariantMap& properties)
{
    QMutexLocker lock(&m_mutex);
    m_superProperties.insert(properties);
}

QString ProductAnalyticsClient::projectKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_projectKey;
}

QUrl ProductAnalyticsClient::host() const
{
    QMutexLocker lock(&m_mutex);
    return m_host;
}

QVariantMap ProductAnalyticsClient::superProperties() const
{
    QMutexLocker lock(&m_mutex);
    return m_superProperties;
}

void ProductAnalyticsClient::capture(const QString& event, const QVariantMap& properties)
{
    QVariantMap all = superProperties();
    // Inserted second so that the event's values win: {a: 1, b: 2} with an event's {b: 3} is sent
    // as {a: 1, b: 3}.
    all.insert(properties);
    m_sink.capture(event, all);
}

void ProductAnalyticsClient::alias(const QString& distinctId)
{
    m_sink.alias(distinctId);
}

void ProductAnalyticsClient::identify(const QString& distinctId, const QVariantMap& userProperties)
{
    m_sink.identify(distinctId, userProperties);
}

void ProductAnalyticsClient::reset()
{
    // The project key, host and super-properties stay as they are.
    m_sink.reset();
}

} // namespace platform
