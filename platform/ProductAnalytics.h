#pragma once

#include "platform/Analytics.h"

#include <QMutex>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace platform {

// The product-analytics client as the application sets it up: the project the events belong to, the
// host that takes them, and the super-properties that go with every event. Events, with their
// super-properties added (an event's own property of the same name wins), and identity calls go on to
// `sink`, the platform's analytics. Any thread.
class ProductAnalyticsClient final : public AnalyticsClient {
public:
    explicit ProductAnalyticsClient(AnalyticsClient& sink);

    void configure(const QString& projectKey, const QUrl& host);
    // Adds to (or replaces in) the super-properties.
    void registerSuperProperties(const QVariantMap& properties);

    QString projectKey() const;
    QUrl host() const;
    QVariantMap superProperties() const;

    void capture(const QString& event, const QVariantMap& properties) override;
    void alias(const QString& distinctId) override;
    void identify(const QString& distinctId, const QVariantMap& userProperties) override;
    void reset() override;

private:
    AnalyticsClient& m_sink;
    mutable QMutex m_mutex;
    QString m_projectKey;
    QUrl m_host;
    QVariantMap m_superProperties;
};

} // namespace platform
