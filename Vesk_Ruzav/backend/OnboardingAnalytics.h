#pragma once

#include "platform/Workspace.h"

#include "platform/NotificationCenter.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AnalyticsManager;

namespace platform {
class Defaults;
}

// The onboarding funnel: every onboarding event carries the run's identifier and the step shown, and a
// run that never finished (the process ended while it ran) is reported as abandoned when the next run
// starts. The run is kept in the standard defaults for that.
//
// The onboarding flow finishes a run itself: it sends "onboard_completed" with commonProperties(), then
// calls setActive(false) and clearStoredRun(). GUI thread only.
class OnboardingAnalytics {
public:
    static constexpr const char* runIdKey = "onboarding_analytics_run_id";
    static constexpr const char* stepKey = "onboarding_analytics_step";
    static constexpr const char* stepIndexKey = "onboarding_analytics_step_index";
    static constexpr const char* didBackgroundKey = "onboarding_analytics_did_background";
    // The application's own activation changes, posted on the default centre by the application shell.
    static constexpr const char* applicationDidResignActive = platform::application_notification::didResignActive;
    static constexpr const char* applicationWillBecomeActive = platform::application_notification::willBecomeActive;

    struct Context {
        // The analytics names of all onboarding steps, in order: a step's index is its position plus 1.
        QStringList allSteps;
        // The language code used when the standard defaults hold no "language".
        QString systemLanguageCode;
        // The main bundle's short version text; empty when it has none.
        QString appVersion;
        // The remote configuration's review flag.
        std::function<bool()> isUnderReview;
    };

    OnboardingAnalytics(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                        AnalyticsManager& analytics, Context context);
    OnboardingAnalytics(const OnboardingAnalytics&) = delete;
    OnboardingAnalytics& operator=(const OnboardingAnalytics&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static OnboardingAnalytics* shared();
    static void setShared(OnboardingAnalytics* instance);

    // Reports an unfinished earlier run, begins a new one and sends "onboard_started".
    void start();
    // Records that `step` (its analytics name) is shown; nothing when it is the current step already.
    void trackStep(const QString& step);
    // "step_name", "step_index", "onboarding_run_id", "language", "app_version", "is_under_review".
    QVariantMap commonProperties() const;
    // Forgets the stored run.
    void clearStoredRun();

    void handleBackground();
    void handleForeground();

    QString runID() const { return m_runID; }
    std::optional<QString> currentStep() const { return m_currentStep; }
    bool isActive() const { return m_isActive; }
    void setActive(bool active) { m_isActive = active; }

private:
    int indexOf(const QString& step) const;
    QString appVersion() const;

    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    AnalyticsManager& m_analytics;
    Context m_context;
    QString m_runID;
    std::optional<QString> m_currentStep;
    bool m_isActive = false;
    platform::ObserverToken m_backgroundObserver;
    platform::ObserverToken m_foregroundObserver;
};
