/*
 * Holds the shared environment of the first screens and sends their events with the funnel's
 * common properties added.
 */
#include "onboarding/IntroStepEnvironment.h"

#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"

namespace {

std::optional<IntroStepEnvironment>& sharedIntroStepEnvironmentEnvironment()
{
    static std::optional<IntroStepEnvironment> environment;
    return environment;
}

} // namespace

void IntroStepEnvironment::capture(const QString& event, const QVariantMap& own) const
{
    if (!analytics)
        return;
    QVariantMap properties = funnel ? funnel->commonProperties() : QVariantMap();
    // Inserting after the common properties lets the event's own win: {a: 1, b: 2} with own {b: 3}
    // gives {a: 1, b: 3}.
    properties.insert(own);
    analytics->capture(event, properties);
}

void IntroStepEnvironment::setShared(std::optional<IntroStepEnvironment> environment)
{
    sharedIntroStepEnvironmentEnvironment() = std::move(environment);
}

std::optional<IntroStepEnvironment> IntroStepEnvironment::shared()
{
    return sharedIntroStepEnvironmentEnvironment();
}
