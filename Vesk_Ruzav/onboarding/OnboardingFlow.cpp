/*
 * Moves the first run from step to step and stores the current one, so that a restart resumes
 * there. Early steps go straight to a fixed successor through setStep. Once the role or the
 * questionnaire is done, queueAdvance schedules advance, which passes through accessibility and
 * notifications and picks the first setup step still needed. m_logged remembers the setup steps
 * already dealt with, m_advancing blocks input meanwhile, and m_turn ties a late notification
 * answer to its advance. When nothing is left, end records completion and emits finished.
 */
#include "onboarding/OnboardingFlow.h"

#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "platform/Defaults.h"

#include <QStringList>

namespace {

std::optional<OnboardingFlow::Environment>& sharedOnboardingFlowEnvironment()
{
    static std::optional<OnboardingFlow::Environment> environment;
    return environment;
}

// Follows the flow constructed last and reads null once that one is destroyed.
QPointer<OnboardingFlow>& liveFlow()
{
    static QPointer<OnboardingFlow> flow;
    return flow;
}

const QStringList& screenTimeCases()
{
    static const QStringList cases{QStringLiteral("underThree"), QStringLiteral("threeToSix"),
                                   QStringLiteral("sixToNine"), QStringLiteral("moreThanNine")};
    return cases;
}

const QStringList& ageGroupCases()
{
    static const QStringList cases{QStringLiteral("under25"), QStringLiteral("age25to40"), QStringLiteral("age40to60"),
                                   QStringLiteral("over60")};
    return cases;
}

constexpr std::array<OnboardingStep, 5> setupSteps{OnboardingStep::screenTime, OnboardingStep::notification,
                                                   OnboardingStep::safeInternet, OnboardingStep::uninstallProtection,
                                                   OnboardingStep::vpnTorBlock};

} // namespace

void OnboardingFlow::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedOnboardingFlowEnvironment() = std::move(environment);
}

OnboardingFlow* OnboardingFlow::live()
{
    return liveFlow().data();
}

// Maps the stored step to one that can be shown after a restart. A missing or unknown value starts
// from the beginning.
OnboardingStep OnboardingFlow::resumedStep(const std::optional<QString>& stored, DeviceRole role, bool signedIn)
{
    const std::optional<OnboardingStep> step = stored ? onboarding_step::fromRawValue(*stored) : std::nullopt;
    if (!step)
        return OnboardingStep::welcomeLanguage;
    switch (*step) {
    case OnboardingStep::welcomeLanguage:
        return OnboardingStep::welcomeLanguage;
    case OnboardingStep::deviceRole:
    case OnboardingStep::familyLogin:
    case OnboardingStep::fleetEnroll:
    case OnboardingStep::featureShowcase:
    case OnboardingStep::ageGroup:
        // A signed-in Mac of a child or an organisation has its role settled and goes on to the
        // setup. A stored ageGroup thus resumes at screenTime for a signed-in fleet Mac, but at
        // deviceRole for a personal one.
        return role != DeviceRole::personal && signedIn ? OnboardingStep::screenTime : OnboardingStep::deviceRole;
    case OnboardingStep::dailyAverage:
    case OnboardingStep::loadingReport:
    case OnboardingStep::analysisReport:
    case OnboardingStep::goodNews:
        // The answers were not kept: the questionnaire is asked again.
        return OnboardingStep::dailyAverage;
    case OnboardingStep::screenTime:
    case OnboardingStep::notification:
    case OnboardingStep::safeInternet:
    case OnboardingStep::uninstallProtection:
    case OnboardingStep::vpnTorBlock:
        return *step;
    }
    return OnboardingStep::welcomeLanguage;
}

// Collects the setup steps up to and including the given one, so that a resumed run does not offer
// them again once the resumed step is finished.
QSet<OnboardingStep> OnboardingFlow::passedSetupSteps(OnboardingStep step)
{
    QSet<OnboardingStep> passed;
    for (OnboardingStep setup : setupSteps) {
        if (onboarding_step::index(setup) <= onboarding_step::index(step))
            passed.insert(setup);
    }
    return passed;
}

OnboardingFlow::OnboardingFlow(QObject* parent)
    : QObject(parent)
{
    if (sharedOnboardingFlowEnvironment()) {
        m_env = *sharedOnboardingFlowEnvironment();
        m_hasEnvironment = true;
    }
    if (m_hasEnvironment && m_env.standardDefaults) {
        // m_env must be filled before this line, because role reads its callback.
        m_step = resumedStep(m_env.standardDefaults->string(QString::fromLatin1(stepKey)), role(),
                             m_env.isSignedIn && m_env.isSignedIn());
        m_logged = passedSetupSteps(m_step);
    }
    liveFlow() = this;
}

OnboardingFlow::OnboardingFlow(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_hasEnvironment(true)
{
    if (m_env.standardDefaults) {
        m_step = resumedStep(m_env.standardDefaults->string(QString::fromLatin1(stepKey)), role(),
                             m_env.isSignedIn && m_env.isSignedIn());
        m_logged = passedSetupSteps(m_step);
    }
    liveFlow() = this;
}

OnboardingFlow::~OnboardingFlow() = default;

bool OnboardingFlow::requiresSetup() const
{
    return role() != DeviceRole::personal;
}

DeviceRole OnboardingFlow::role() const
{
    // Without a callback the Mac counts as personal, which also makes requiresSetup false.
    return m_env.role ? m_env.role() : DeviceRole::personal;
}

bool OnboardingFlow::onScreen(OnboardingStep step) const
{
    // The gate for the reports from the screens. It ignores a step that is not current, input
    // during an advance and everything after the end. It also proves standardDefaults non-null,
    // which setStep, advance and end use without checking, so a new entry point must pass through
    // here too.
    return m_hasEnvironment && m_env.standardDefaults && !m_finished && !m_advancing && m_step == step;
}

void OnboardingFlow::appear()
{
    if (!m_hasEnvironment || !m_env.funnel || m_finished)
        return;
    // A run still open in this process belongs to the same showing: the window's content is built afresh
    // when the interface language changes, and that is neither an abandoned run nor a new one.
    if (!m_env.funnel->isActive())
        m_env.funnel->start();
    m_env.funnel->trackStep(stepRawValue());
}

// The new step is stored before stepChanged goes out, so whatever the signal sets off, a restart
// resumes at this step. Setting the current step again stores and tracks nothing.
void OnboardingFlow::setStep(OnboardingStep step)
{
    if (step == m_step)
        return;
    m_step = step;
    m_env.standardDefaults->set(QString::fromLatin1(stepKey), stepRawValue());
    if (m_env.funnel)
        m_env.funnel->trackStep(stepRawValue());
    emit stepChanged();
}

void OnboardingFlow::stepAfterWelcome()
{
    if (!onScreen(OnboardingStep::welcomeLanguage))
        return;
    const bool signedIn = m_env.isSignedIn && m_env.isSignedIn();
    setStep(role() != DeviceRole::personal && signedIn ? OnboardingStep::screenTime : OnboardingStep::deviceRole);
}

bool OnboardingFlow::roleChosen(const QString& raw)
{
    const std::optional<DeviceRole> chosen = deviceRoleFromRawValue(raw);
    if (!chosen || !onScreen(OnboardingStep::deviceRole))
        return false;
    // Permission is asked before anything is stored, so a refusal leaves the role as it was.
    if (m_env.mayChangeRole && !m_env.mayChangeRole(*chosen))
        return false;
    // A role that is not stored would leave the stored role (and what it protects) as it was while the
    // flow went down the other role's path: the step stays.
    if (!m_env.setRole || !m_env.setRole(*chosen))
        return false;
    // Only the personal role gets the questionnaire. The other roles go to the setup steps, where
    // the change of step comes after this method has returned true.
    if (*chosen == DeviceRole::personal)
        setStep(OnboardingStep::dailyAverage);
    else
        queueAdvance();
    return true;
}

void OnboardingFlow::screenTimeAnswered(const QString& screenTime, const QString& ageGroup)
{
    // Both answers must be among the known case names; otherwise neither is kept and the question
    // stays.
    if (!onScreen(OnboardingStep::dailyAverage) || !screenTimeCases().contains(screenTime)
        || !ageGroupCases().contains(ageGroup))
        return;
    m_screenTime = screenTime;
    m_ageGroup = ageGroup;
    emit answersChanged();
    setStep(OnboardingStep::loadingReport);
}

void OnboardingFlow::loadingFinished()
{
    if (onScreen(OnboardingStep::loadingReport))
        setStep(OnboardingStep::analysisReport);
}

void OnboardingFlow::reportContinued()
{
    if (onScreen(OnboardingStep::analysisReport))
        setStep(OnboardingStep::goodNews);
}

void OnboardingFlow::safeInternetFinished(bool safeInternetOn)
{
    if (!onScreen(OnboardingStep::safeInternet))
        return;
    // Kept before the advance is queued, since the advance reads it to decide whether vpnTorBlock
    // follows.
    m_safeInternetOn = safeInternetOn;
    queueAdvance();
}

void OnboardingFlow::stepFinished(const QString& raw)
{
    const std::optional<OnboardingStep> step = onboarding_step::fromRawValue(raw);
    if (!step || !onScreen(*step))
        return;
    switch (*step) {
    case OnboardingStep::goodNews:
    case OnboardingStep::screenTime:
    case OnboardingStep::notification:
    case OnboardingStep::uninstallProtection:
    case OnboardingStep::vpnTorBlock:
        queueAdvance();
        break;
    // The remaining steps are left through their own methods, which carry an answer or lead to a
    // fixed next step.
    default:
        break;
    }
}

void OnboardingFlow::setAdvancing(bool advancing)
{
    if (advancing == m_advancing)
        return;
    m_advancing = advancing;
    emit advancingChanged();
}

void OnboardingFlow::capture(const QString& event)
{
    if (m_env.analytics)
        m_env.analytics->capture(event, m_env.funnel ? m_env.funnel->commonProperties() : QVariantMap());
}

void OnboardingFlow::mark(OnboardingStep step, const char* event)
{
    // Recorded even when the step is then skipped because its permission is already there, so each
    // setup step is considered once and the advance cannot loop.
    m_logged.insert(step);
    if (event)
        capture(QString::fromLatin1(event));
}

void OnboardingFlow::queueAdvance()
{
    if (m_advancing || m_finished)
        return;
    // From here on the step on screen no longer counts as on screen, so a second completion does nothing.
    // The advance itself waits for the next turn of the event loop: a view that finishes while it is being
    // made (its permission already given) has returned to the host before the host shows another step.
    setAdvancing(true);
    // The call is bound to this object: if the flow is destroyed before the event loop gets to it,
    // it is dropped.
    QMetaObject::invokeMethod(this, &OnboardingFlow::advance, Qt::QueuedConnection);
}

void OnboardingFlow::advance()
{
    if (!m_advancing || m_finished)
        return;
    // Gives this advance its own number, by which a notification answer meant for an earlier one
    // is recognised.
    const quint64 turn = ++m_turn;

    // Accessibility.
    const bool hasAccessibility = m_env.standardDefaults->boolValue(QString::fromLatin1(accessibilityKey));
    // A step already recorded is passed even if the permission is still missing, so finishing the
    // screen without granting it does not bring it back.
    if (!m_logged.contains(OnboardingStep::screenTime)) {
        mark(OnboardingStep::screenTime, "onboard_third_screentime_opened");
        if (!hasAccessibility) {
            showOrEnd(turn, OnboardingStep::screenTime);
            return;
        }
    }
    continueAfterAccessibility(turn);
}

void OnboardingFlow::continueAfterAccessibility(quint64 turn)
{
    // With no way to read the status it counts as undecided, so the notification step is shown
    // rather than skipped.
    if (!m_env.notificationSettings) {
        continueAfterNotifications(turn, platform::NotificationAuthorization::notDetermined);
        return;
    }
    QPointer<OnboardingFlow> self(this);
    m_env.notificationSettings([self, turn](platform::NotificationAuthorization status) {
        if (self)
            self->continueAfterNotifications(turn, status);
    });
}

void OnboardingFlow::continueAfterNotifications(quint64 turn, platform::NotificationAuthorization status)
{
    // Only the answer the running advance waits for counts, and only once.
    if (turn != m_turn || !m_advancing)
        return;
    if (!m_logged.contains(OnboardingStep::notification)) {
        mark(OnboardingStep::notification, "onboard_fourth_notification_opened");
        // A denied status skips the step just as an authorized one does; the event is captured
        // either way.
        if (status == platform::NotificationAuthorization::notDetermined) {
            showOrEnd(turn, OnboardingStep::notification);
            return;
        }
    }
    if (!m_logged.contains(OnboardingStep::safeInternet)) {
        mark(OnboardingStep::safeInternet, nullptr);
        showOrEnd(turn, OnboardingStep::safeInternet);
        return;
    }
    // Read afresh, and it selects the last step. A personal run that finishes safeInternet with
    // true gets vpnTorBlock next and completes after it; with false it completes at once. The
    // other roles get uninstallProtection instead.
    const DeviceRole current = role();
    if (current == DeviceRole::personal && m_safeInternetOn && !m_logged.contains(OnboardingStep::vpnTorBlock)) {
        mark(OnboardingStep::vpnTorBlock, nullptr);
        showOrEnd(turn, OnboardingStep::vpnTorBlock);
        return;
    }
    if (current != DeviceRole::personal && !m_logged.contains(OnboardingStep::uninstallProtection)) {
        mark(OnboardingStep::uninstallProtection, nullptr);
        showOrEnd(turn, OnboardingStep::uninstallProtection);
        return;
    }
    // Nothing left: the run is complete, reported with the last step shown, then closed.
    capture(QStringLiteral("onboard_completed"));
    if (m_env.funnel) {
        m_env.funnel->setActive(false);
        m_env.funnel->clearStoredRun();
    }
    showOrEnd(turn, std::nullopt);
}

void OnboardingFlow::showOrEnd(quint64, std::optional<OnboardingStep> next)
{
    // Cleared before the step changes: a view that finishes while stepChanged is building it would
    // otherwise fail the onScreen test and its completion would be lost.
    setAdvancing(false);
    if (next)
        setStep(*next);
    else
        end();
}

void OnboardingFlow::end()
{
    // Set first, so that calls made from the callbacks or from finished are ignored. The stored
    // step is removed and completion written before the callbacks run, so they already see a
    // completed first run.
    m_finished = true;
    m_env.standardDefaults->remove(QString::fromLatin1(stepKey));
    m_env.standardDefaults->set(QString::fromLatin1(hasCompletedKey), true);
    if (m_env.refreshBlocking)
        m_env.refreshBlocking();
    if (m_env.applyOrganisationPolicy)
        m_env.applyOrganisationPolicy();
    emit finished();
}
