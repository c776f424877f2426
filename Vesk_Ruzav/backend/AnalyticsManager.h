#pragma once

#include "backend/AnalyticsCatalogue.h"

#include <QString>
#include <QVariantMap>

#include <exception>

namespace platform {
class AnalyticsClient;
}

// Sends product analytics events through the application's analytics client. Properties are text keys
// with text, integer or Boolean values. Nothing it does is ever visible to the user, and it never fails.
class AnalyticsManager {
public:
    explicit AnalyticsManager(platform::AnalyticsClient& client);
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AnalyticsManager* shared();
    static void setShared(AnalyticsManager* instance);

    // One event of the catalogue, by case or by its name. A name that is not in the catalogue is not
    // sent (the console says so once per name).
    void capture(AnalyticsEvent event, const QVariantMap& properties = {});
    void capture(const QString& event, const QVariantMap& properties = {});

    // The identity of the events: links the anonymous identity to an account, names the current one with
    // its user properties, or forgets it (at sign-out). The identifiers are user data and never logged.
    void alias(const QString& distinctId);
    void identify(const QString& distinctId, const QVariantMap& userProperties = {});
    void reset();

    // One "vesk_id_error" event for a failed account-service operation: `operation`, the error's `kind`,
    // `error_message` (its description, first 200 characters) and, for the kinds that carry one,
    // `http_status`.
    void trackVeskIdError(const std::exception& error, const QString& operation);

private:
    platform::AnalyticsClient& m_client;
};
