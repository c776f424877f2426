#pragma once

#include "platform/TrialCommands.h"

#include <QObject>

#include <functional>

class AccessibilityPermissionManager;
class OnboardingFlow;
class RedavPreferences;

namespace platform {
class Platform;
class UserNotificationCenter;
} // namespace platform

// The first run's commands of a trial run, each acting on the flow on screen as its step view would and
// printing one line:
//
//   onboarding-step                  prints the step on screen ("Onboarding step: welcome_language")
//   onboarding-welcome               presses Get Started
//   onboarding-role personal         picks "For me" in the role step
//   onboarding-answer <range> <age>  answers the questionnaire (case names: sixToNine age25to40)
//   onboarding-complete              finishes the step on screen: the loading, report and good-news steps
//                                    continue; the Accessibility step once the (simulated) permission is
//                                    given; the notification step with "Not now" (granted where it cannot
//                                    be postponed); the Safe Internet step with Safe Internet off; the
//                                    uninstall-protection step; the VPN and Tor step with blocking
//   onboarding-done                  prints whether the first run is complete
class TrialOnboardingCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    // The running application's objects (none while a script is only read).
    struct Reach {
        std::function<platform::Platform*()> platform;
        // The flow on screen; OnboardingFlow::live() unless given.
        std::function<OnboardingFlow*()> flow;
        std::function<AccessibilityPermissionManager*()> accessibility;
        std::function<platform::UserNotificationCenter*()> notifications;
        std::function<RedavPreferences*()> preferences;
    };

    explicit TrialOnboardingCommands(Reach reach, QObject* parent = nullptr);
    ~TrialOnboardingCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    OnboardingFlow* flow() const;
    // Finishes the step on screen; false when it has no finishing here.
    bool complete(OnboardingFlow& flow);
    // Prints the step the flow moved to once its advance has settled, then lets the script go on.
    void reportWhenSettled(OnboardingFlow* flow, const QString& what, std::function<void()> done);

    Reach m_reach;
};
