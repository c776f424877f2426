#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class AnalyticsManager;
class LanguageManager;
class OnboardingAnalytics;

namespace platform {
class Clock;
class Defaults;
}

// What the screens of the first steps (welcome and language, the two questions, the report sequence)
// reach, installed once by the composition root. A screen made without it stores nothing and sends
// nothing. GUI thread.
struct IntroStepEnvironment {
    // The standard defaults ("language").
    platform::Defaults* standardDefaults = nullptr;
    LanguageManager* language = nullptr;
    // The funnel whose common properties every event carries, and where events go.
    OnboardingAnalytics* funnel = nullptr;
    AnalyticsManager* analytics = nullptr;
    // The loading screen's timings.
    platform::Clock* clock = nullptr;

    // Sends an onboarding event: its own properties merged over the funnel's common properties (an own
    // property replaces a common one of the same name). Nothing without an analytics manager.
    void capture(const QString& event, const QVariantMap& own = {}) const;

    static void setShared(std::optional<IntroStepEnvironment> environment);
    static std::optional<IntroStepEnvironment> shared();
};
