#pragma once

#include "backend/DeviceRole.h"
#include "onboarding/OnboardingStep.h"
#include "platform/UserNotifications.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AnalyticsManager;
class OnboardingAnalytics;

namespace platform {
class Defaults;
}

// The first run: which step is on screen, which comes next, what is remembered across restarts, the
// funnel analytics, and the end of the run. The step views only report that they are done; the flow
// decides, stores and announces the next step.
//
// A completion counts only when it comes from the step on screen, and only one advance runs at a time:
// a second click while the flow waits for the notification settings, or a click on a view that is on its
// way out, does nothing. So no step is skipped and "onboard_completed" goes out once. A completion that
// leads to the setup steps marks the flow as advancing at once and runs the advance on the next turn of
// the event loop, never inside the view's own signal (a view may finish while it is being made).
//
// Without an environment the flow stays on the welcome step: it stores nothing, sends nothing and never
// ends. GUI thread only.
class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The raw value of the step on screen ("welcome_language" …).
    Q_PROPERTY(QString step READ stepRawValue NOTIFY stepChanged)
    // True on a child's or an organisation's Mac: the steps that can be postponed cannot be.
    Q_PROPERTY(bool requiresSetup READ requiresSetup NOTIFY stepChanged)
    // The questionnaire's answers as case names ("underThree" …, "under25" …); empty until answered.
    Q_PROPERTY(QString screenTime READ screenTime NOTIFY answersChanged)
    Q_PROPERTY(QString ageGroup READ ageGroup NOTIFY answersChanged)
    // True from a completion that leads to the setup steps until the next step is on screen.
    Q_PROPERTY(bool advancing READ advancing NOTIFY advancingChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    static constexpr const char* stepKey = "onboardingStep";
    static constexpr const char* hasCompletedKey = "hasCompletedOnboarding";
    static constexpr const char* accessibilityKey = "hasAccessibilityPermission";

    // Reads the desktop's notification authorisation; the answer may come later (or at once).
    using NotificationSettingsRead =
        std::function<void(std::function<void(platform::NotificationAuthorization)> answer)>;

    struct Environment {
        // "onboardingStep", "hasCompletedOnboarding", "hasAccessibilityPermission".
        platform::Defaults* standardDefaults = nullptr;
        // The funnel recorder and the analytics it and the flow capture through.
        OnboardingAnalytics* funnel = nullptr;
        AnalyticsManager* analytics = nullptr;
        // The shared device role, read anew each time, and its change (the Keychain write): false when
        // the role could not be stored.
        std::function<DeviceRole()> role;
        std::function<bool(DeviceRole)> setRole;
        // Whether the role step may set the role it reports (a child's or an organisation's Mac leaves
        // supervision only with the parent's or the organisation's release); allowed when empty.
        std::function<bool(DeviceRole)> mayChangeRole;
        // Whether the account is signed in.
        std::function<bool()> isSignedIn;
        NotificationSettingsRead notificationSettings;
        // Run once, at the end, after "hasCompletedOnboarding" is set.
        std::function<void()> refreshBlocking;
        std::function<void()> applyOrganisationPolicy;
    };

    // The environment of flows made from QML, installed by the composition root.
    static void setSharedEnvironment(std::optional<Environment> environment);
    // The flow most recently made that still exists (the one on screen), for the trial commands.
    static OnboardingFlow* live();

    // The step to start on, from the stored raw value, the role and whether the account is signed in.
    static OnboardingStep resumedStep(const std::optional<QString>& stored, DeviceRole role, bool signedIn);
    // The setup steps up to and including `step`, in order.
    static QSet<OnboardingStep> passedSetupSteps(OnboardingStep step);

    explicit OnboardingFlow(QObject* parent = nullptr);
    OnboardingFlow(Environment environment, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    OnboardingStep step() const { return m_step; }
    QString stepRawValue() const { return onboarding_step::rawValue(m_step); }
    bool requiresSetup() const;
    QString screenTime() const { return m_screenTime; }
    QString ageGroup() const { return m_ageGroup; }
    bool advancing() const { return m_advancing; }
    bool isFinished() const { return m_finished; }
    const QSet<OnboardingStep>& loggedSteps() const { return m_logged; }
    bool safeInternetOn() const { return m_safeInternetOn; }

    // The view appeared: a new funnel run (unless one opened in this process is still open: the view was
    // rebuilt in a new language), and the step on screen reported.
    Q_INVOKABLE void appear();

    // The step views' completions. Each acts only while its step is on screen.
    // Welcome: on to the role step, or straight to the Accessibility step on a signed-in managed Mac.
    Q_INVOKABLE void stepAfterWelcome();
    // The role step ("personal", "family_child", "fleet"): stores the role; personal goes on to the
    // questionnaire, the others to the setup steps. A change that is not allowed, or a role that could not
    // be stored, leaves the flow on the role step: false, and the chooser is asked again.
    Q_INVOKABLE bool roleChosen(const QString& role);
    // The questionnaire's two answers (case names); both must be given.
    Q_INVOKABLE void screenTimeAnswered(const QString& screenTime, const QString& ageGroup);
    Q_INVOKABLE void loadingFinished();
    Q_INVOKABLE void reportContinued();
    // The Safe Internet step, with whether Safe Internet was on when it ended.
    Q_INVOKABLE void safeInternetFinished(bool safeInternetOn);
    // The good-news step and the setup steps other than Safe Internet (`step` is the raw value of the
    // step that finished).
    Q_INVOKABLE void stepFinished(const QString& step);

signals:
    void stepChanged();
    void answersChanged();
    void advancingChanged();
    // The run is over: "hasCompletedOnboarding" is set; the shell shows the main content.
    void finished();

private:
    bool onScreen(OnboardingStep step) const;
    void setStep(OnboardingStep step);
    DeviceRole role() const;
    // Marks the flow as advancing and runs advance on the next turn of the event loop; nothing while an
    // advance is under way or the run is over.
    void queueAdvance();
    // Runs the next setup step's rules; ends the run when none is left. One at a time.
    void advance();
    void continueAfterAccessibility(quint64 turn);
    void continueAfterNotifications(quint64 turn, platform::NotificationAuthorization status);
    void showOrEnd(quint64 turn, std::optional<OnboardingStep> next);
    void mark(OnboardingStep step, const char* event);
    void capture(const QString& event);
    void end();
    void setAdvancing(bool advancing);

    Environment m_env;
    bool m_hasEnvironment = false;
    OnboardingStep m_step = OnboardingStep::welcomeLanguage;
    QSet<OnboardingStep> m_logged;
    bool m_safeInternetOn = false;
    QString m_screenTime;
    QString m_ageGroup;
    bool m_advancing = false;
    bool m_finished = false;
    // Each advance's own number: an answer for an earlier one is dropped.
    quint64 m_turn = 0;
};
