/*
 * Follows one onboarding run at a time and mirrors its identifier, current step and background
 * flag into the defaults, so that a later process can tell how the run ended. start() first
 * reports and clears whatever run is still stored, then writes a new one and subscribes to the
 * activation notifications. trackStep() and the two handlers update the stored state before they
 * send their event, and these events take their properties from commonProperties(). The installed
 * shared instance is a plain pointer that is not owned here.
 */
#include "backend/OnboardingAnalytics.h"

#include "backend/AnalyticsManager.h"
#include "platform/Defaults.h"

#include <QUuid>

namespace {
OnboardingAnalytics* sharedOnboardingAnalytics = nullptr;
}

OnboardingAnalytics::OnboardingAnalytics(platform::Defaults& standardDefaults,
                                         platform::NotificationCenter& defaultCenter, AnalyticsManager& analytics,
                                         Context context)
    : m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_analytics(analytics)
    , m_context(std::move(context))
{
}

OnboardingAnalytics* OnboardingAnalytics::shared()
{
    return sharedOnboardingAnalytics;
}

void OnboardingAnalytics::setShared(OnboardingAnalytics* instance)
{
    sharedOnboardingAnalytics = instance;
}

void OnboardingAnalytics::start()
{
    // A stored run counts as unfinished whichever process began it, so calling start() twice
    // without clearStoredRun() in between reports the first run as abandoned.
    const QVariant storedRun = m_defaults.value(QString::fromLatin1(runIdKey));
    if (storedRun.typeId() == QMetaType::QString) {
        const QVariant lastStep = m_defaults.value(QString::fromLatin1(stepKey));
        m_analytics.capture(
            AnalyticsEvent::onboardAbandoned,
            {
                {QStringLiteral("onboarding_run_id"), storedRun.toString()},
                {QStringLiteral("last_step"),
                 lastStep.typeId() == QMetaType::QString ? lastStep.toString() : QStringLiteral("none")},
                {QStringLiteral("last_step_index"), static_cast<int>(m_defaults.integer(QString::fromLatin1(stepIndexKey)))},
                {QStringLiteral("exit_type"), m_defaults.boolValue(QString::fromLatin1(didBackgroundKey))
                                                  ? QStringLiteral("backgrounded")
                                                  : QStringLiteral("killed")},
                {QStringLiteral("app_version"), appVersion()},
            });
        // The new run writes only its identifier and the background flag below, so without this it
        // would inherit the old step and index.
        clearStoredRun();
    }

    m_runID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_currentStep.reset();
    m_isActive = true;
    m_defaults.set(QString::fromLatin1(runIdKey), m_runID);
    m_defaults.set(QString::fromLatin1(didBackgroundKey), false);

    // The handlers capture this, and the tokens are members so that the subscriptions are tied to
    // this object. Old ones are released before new ones are added, which keeps a second start()
    // from doubling the events.
    m_backgroundObserver.reset();
    m_foregroundObserver.reset();
    m_backgroundObserver = m_defaultCenter.addObserver(QString::fromLatin1(applicationDidResignActive),
                                                       [this](const platform::Notification&) { handleBackground(); });
    m_foregroundObserver = m_defaultCenter.addObserver(QString::fromLatin1(applicationWillBecomeActive),
                                                       [this](const platform::Notification&) { handleForeground(); });

    m_analytics.capture(AnalyticsEvent::onboardStarted, commonProperties());
}

void OnboardingAnalytics::trackStep(const QString& step)
{
    // Only an immediate repeat is dropped: going from a first step to a second and back sends
    // three events.
    if (m_currentStep == step)
        return;
    m_currentStep = step;
    m_defaults.set(QString::fromLatin1(stepKey), step);
    m_defaults.set(QString::fromLatin1(stepIndexKey), indexOf(step));
    m_analytics.capture(AnalyticsEvent::onboardStepViewed, commonProperties());
}

QVariantMap OnboardingAnalytics::commonProperties() const
{
    const QString language = m_defaults.string(QStringLiteral("language")).value_or(m_context.systemLanguageCode);
    return {
        {QStringLiteral("step_name"), m_currentStep.value_or(QStringLiteral("none"))},
        {QStringLiteral("step_index"), m_currentStep ? indexOf(*m_currentStep) : 0},
        {QStringLiteral("onboarding_run_id"), m_runID},
        {QStringLiteral("language"), language},
        {QStringLiteral("app_version"), appVersion()},
        {QStringLiteral("is_under_review"), m_context.isUnderReview ? m_context.isUnderReview() : false},
    };
}

void OnboardingAnalytics::clearStoredRun()
{
    for (const char* key : {runIdKey, stepKey, stepIndexKey, didBackgroundKey})
        m_defaults.remove(QString::fromLatin1(key));
}

void OnboardingAnalytics::handleBackground()
{
    // The subscriptions outlive a finished run; this test keeps a later activation change from
    // writing the flag again after the stored run was cleared.
    if (!m_isActive)
        return;
    m_defaults.set(QString::fromLatin1(didBackgroundKey), true);
    m_analytics.capture(AnalyticsEvent::onboardBackgrounded, commonProperties());
}

void OnboardingAnalytics::handleForeground()
{
    if (!m_isActive)
        return;
    m_defaults.set(QString::fromLatin1(didBackgroundKey), false);
    m_analytics.capture(AnalyticsEvent::onboardResumed, commonProperties());
}

int OnboardingAnalytics::indexOf(const QString& step) const
{
    const qsizetype position = m_context.allSteps.indexOf(step);
    // Positions count from 1, so the third listed step gives 3. A name not in the list gives 1,
    // like the first step, while 0 in commonProperties() means that no step was shown yet.
    return position < 0 ? 1 : static_cast<int>(position) + 1;
}

QString OnboardingAnalytics::appVersion() const
{
    return m_context.appVersion.isEmpty() ? QStringLiteral("unknown") : m_context.appVersion;
}
