/*
 * Walks a whole first run through text commands and compares everything they print with a fixed
 * transcript. An OnboardingFlow stands behind the commands, and its environment is built from
 * closures over local test state, so a role chosen by one command is what the flow reads later.
 * Each command starts from the step the one before it left, which makes the order of the script
 * part of the test.
 */
#include "onboarding/TrialOnboardingCommands.h"

#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "onboarding/OnboardingFlow.h"
#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "platform/UserNotifications.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// A personal first run walked by the trial commands to its end, each command printing one line.
TEST(TrialOnboardingCommands, WalkAPersonalFirstRunToTheEnd)
{
    TestPlatform platform;
    AnalyticsManager analytics(platform->analytics());
    OnboardingAnalytics funnel(platform->standardDefaults(), platform->defaultCenter(), analytics,
                               {onboarding_step::allRawValues(), "en", "4.2", {}});
    platform::RecordingNotifications notifications(platform.clock(), {}, platform::NotificationAuthorization::notDetermined);
    // Read by env.role and written by env.setRole, both by reference, so it is declared before the
    // flow and outlives it.
    DeviceRole role = DeviceRole::personal;
    OnboardingFlow::Environment env;
    env.standardDefaults = &platform->standardDefaults();
    env.funnel = &funnel;
    env.analytics = &analytics;
    env.role = [&] { return role; };
    env.setRole = [&](DeviceRole chosen) {
            role = chosen;
            return true;
        };
    env.isSignedIn = [] { return false; };
    env.notificationSettings = [&](std::function<void(platform::NotificationAuthorization)> answer) {
        answer(notifications.authorizationStatus());
    };
    OnboardingFlow flow(env);
    flow.appear();

    TrialOnboardingCommands commands(TrialOnboardingCommands::Reach{
        [&] { return &platform.platform(); }, [&] { return &flow; }, [] { return nullptr; },
        [&] { return &notifications; }, [] { return nullptr; }});
    TrialCommandRegistry registry;
    commands.registerCommands(registry);
    // problem() only judges the arguments: a value is a complaint, an empty optional means they
    // are accepted. The flow has not moved afterwards, as the first expected line still names
    // welcome_language.
    EXPECT_TRUE(registry.problem("onboarding-role", {"child"}).has_value());
    EXPECT_TRUE(registry.problem("onboarding-answer", {"sixToNine", "old"}).has_value());
    EXPECT_FALSE(registry.problem("onboarding-answer", {"sixToNine", "over60"}).has_value());

    const auto run = [&](const QString& line) {
        QStringList words = line.split(' ');
        const QString name = words.takeFirst();
        const TrialCommandRegistry::Command* command = registry.find(name);
        // ASSERT_TRUE leaves only this lambda, so an unknown name does not stop the loop over the
        // script.
        ASSERT_TRUE(command) << name.toStdString();
        if (command->handler) {
            command->handler(1, name, words);
            return;
        }
        // A command without a plain handler ends by calling back. The flag must still be false
        // when the handler returns, and the event loop is then turned until the callback has run,
        // so the next command never starts early.
        bool done = false;
        command->holdingHandler(1, name, words, [&] { done = true; });
        EXPECT_FALSE(done) << "the script goes on on a later turn";
        while (!done)
            QCoreApplication::processEvents();
    };

    StdoutCapture out;
    // Six onboarding-complete commands finish the six steps from loading_report to safe_internet;
    // the sixth ends the run, so the last onboarding-step prints none.
    for (const QString line : {"onboarding-step", "onboarding-welcome", "onboarding-role personal",
                               "onboarding-answer sixToNine age25to40", "onboarding-complete", "onboarding-complete",
                               "onboarding-complete", "onboarding-complete", "onboarding-complete",
                               "onboarding-complete", "onboarding-done", "onboarding-step"})
        run(line);
    const QStringList lines = out.finish().split('\n', Qt::SkipEmptyParts);
    const QStringList expected{
        "Onboarding step: welcome_language",
        "Onboarding: Get Started, now on device_role",
        "Onboarding: role personal, now on daily_average",
        "Onboarding: answers sixToNine, age25to40, now on loading_report",
        "Onboarding: loading_report finished, now on analysis_report",
        "Onboarding: analysis_report finished, now on good_news",
        "Onboarding: good_news finished, now on screen_time",
        "Onboarding: screen_time finished, now on notification",
        "Onboarding: notification finished, now on safe_internet",
        "Onboarding: safe_internet finished, the first run is complete",
        "Onboarding completed: yes",
        "Onboarding step: none",
    };
    EXPECT_EQ(lines, expected);
}
