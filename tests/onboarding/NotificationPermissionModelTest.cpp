#include "onboarding/NotificationPermissionModel.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using platform::NotificationAuthorization;
using namespace std::chrono_literals;

namespace {

// The desktop as the step sees it: a status the test sets, counted reads, authorisation requests held
// until answered, the settings pages opened, the events captured and the shell's answers heard.
struct Desktop {
    NotificationPermissionModel::Environment environment()
    {
        NotificationPermissionModel::Environment env;
        env.clock = &clock;
        env.readStatus = [this](std::function<void(NotificationAuthorization)> answer) {
            ++reads;
            answer(status);
        };
        env.requestAuthorization = [this](std::function<void(bool)> answer) { requests.push_back(std::move(answer)); };
        env.authorizationAnswered = [this](bool granted) { shellHeard.push_back(granted); };
        env.desktopSettings = &settings;
        env.capture = [this](const QString& event, const QVariantMap& properties) { events.push_back({event, properties}); };
        return env;
    }

    // Answers the oldest request; the answer is handled on a later turn of the event loop.
    void answer(bool granted)
    {
        auto next = std::move(requests.front());
        requests.erase(requests.begin());
        if (!granted)
            status = NotificationAuthorization::denied;
        next(granted);
        QCoreApplication::processEvents();
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& [name, properties] : events)
            names << name;
        return names;
    }

    platform::ManualClock clock;
    NotificationAuthorization status = NotificationAuthorization::notDetermined;
    int reads = 0;
    std::vector<std::function<void(bool)>> requests;
    std::vector<bool> shellHeard;
    platform::RecordingDesktopSettingsOpener settings;
    std::vector<std::pair<QString, QVariantMap>> events;
};

} // namespace

// Only a full grant read on appearance ends the step by itself.
TEST(NotificationPermissionModel, TheFirstReadEndsTheStepOnlyWhenAuthorized)
{
    const std::pair<NotificationAuthorization, bool> cases[] = {
        {NotificationAuthorization::authorized, true},   {NotificationAuthorization::notDetermined, false},
        {NotificationAuthorization::denied, false},      {NotificationAuthorization::provisional, false},
        {NotificationAuthorization::ephemeral, false},
    };
    for (const auto& [status, ends] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        Desktop desktop;
        desktop.status = status;
        NotificationPermissionModel model(desktop.environment());
        QSignalSpy completed(&model, &NotificationPermissionModel::completed);
        model.start();
        EXPECT_EQ(completed.count(), ends ? 1 : 0);
        EXPECT_EQ(model.isPolling(), !ends);
        EXPECT_EQ(model.isNotDetermined(), status == NotificationAuthorization::notDetermined);
        EXPECT_TRUE(desktop.events.empty());
    }
}

// The settings are read every second while the step is shown; a grant found there ends the step once and
// stops the reads; leaving the step stops them too.
TEST(NotificationPermissionModel, ThePollEndsTheStepWhenNotificationsAreTurnedOn)
{
    Desktop desktop;
    desktop.status = NotificationAuthorization::denied;
    NotificationPermissionModel model(desktop.environment());
    QSignalSpy completed(&model, &NotificationPermissionModel::completed);
    model.start();
    desktop.clock.advance(3s);
    EXPECT_EQ(desktop.reads, 4);
    desktop.status = NotificationAuthorization::authorized;
    desktop.clock.advance(1s);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(model.isPolling());
    desktop.clock.advance(5s);
    EXPECT_EQ(desktop.reads, 5);

    Desktop other;
    NotificationPermissionModel leaving(other.environment());
    leaving.start();
    leaving.stop();
    other.clock.advance(5s);
    EXPECT_EQ(other.reads, 1);
    EXPECT_EQ(other.clock.activeTimerCount(), 0);
}

// Two presses before the prompt is answered ask twice; however the answers come, the step ends once.
TEST(NotificationPermissionModel, TwoPressesAskTwiceAndEndOnce)
{
    Desktop desktop;
    NotificationPermissionModel model(desktop.environment());
    QSignalSpy completed(&model, &NotificationPermissionModel::completed);
    model.start();
    model.primary();
    model.primary();
    EXPECT_TRUE(model.didRequest());
    EXPECT_EQ(desktop.requests.size(), 2u);
    EXPECT_EQ(desktop.eventNames(), (QStringList{"onboard_notification_prompt_shown", "onboard_notification_prompt_shown"}));
    desktop.answer(true);
    desktop.answer(true);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(desktop.shellHeard, (std::vector<bool>{true, true}));
    ASSERT_EQ(desktop.events.size(), 4u);
    EXPECT_EQ(desktop.events[2].first, "onboard_notification_permission_result");
    EXPECT_EQ(desktop.events[2].second.value("granted"), true);
    EXPECT_FALSE(model.isPolling());
}

// A refusal is reported, the status read again (denied), and the button then opens the settings.
TEST(NotificationPermissionModel, ARefusalTurnsTheButtonToTheSettings)
{
    Desktop desktop;
    NotificationPermissionModel model(desktop.environment());
    QSignalSpy completed(&model, &NotificationPermissionModel::completed);
    model.start();
    model.primary();
    desktop.answer(false);
    EXPECT_EQ(desktop.events.back().first, "onboard_notification_permission_result");
    EXPECT_EQ(desktop.events.back().second.value("granted"), false);
    EXPECT_EQ(model.status(), NotificationAuthorization::denied);
    EXPECT_EQ(model.statusName(), "denied");
    EXPECT_TRUE(model.didRequest());
    model.primary();
    EXPECT_EQ(desktop.settings.opened(), QList{platform::DesktopSettingsPage::notifications});
    EXPECT_FALSE(model.settingsUnavailable());
    // Nothing opens them: the step says so, until they open.
    desktop.settings.setRefusing(true);
    model.primary();
    EXPECT_TRUE(model.settingsUnavailable());
    desktop.settings.setRefusing(false);
    model.primary();
    EXPECT_FALSE(model.settingsUnavailable());
    EXPECT_TRUE(desktop.requests.empty());
    EXPECT_EQ(completed.count(), 0);
}

// "Not now" ends the step once, and only where the step may be postponed.
TEST(NotificationPermissionModel, NotNowEndsTheStepOnlyWithoutRequiredSetup)
{
    for (const bool requiresSetup : {true, false}) {
        SCOPED_TRACE(requiresSetup);
        Desktop desktop;
        NotificationPermissionModel model(desktop.environment());
        model.setRequiresSetup(requiresSetup);
        QSignalSpy completed(&model, &NotificationPermissionModel::completed);
        model.start();
        model.notNow();
        model.notNow();
        EXPECT_EQ(completed.count(), requiresSetup ? 0 : 1);
        EXPECT_EQ(model.isPolling(), requiresSetup);
    }
}

// The shell hears the desktop's answer even when the step has gone meanwhile.
TEST(NotificationPermissionModel, TheShellHearsAnAnswerThatArrivesAfterTheStep)
{
    Desktop desktop;
    auto model = std::make_unique<NotificationPermissionModel>(desktop.environment());
    model->start();
    model->primary();
    model.reset();
    desktop.answer(true);
    EXPECT_EQ(desktop.shellHeard, std::vector<bool>{true});
}

TEST(NotificationPermissionModel, WithoutAnEnvironmentNothingIsAskedOrEnded)
{
    NotificationPermissionModel::setSharedEnvironment(std::nullopt);
    NotificationPermissionModel model;
    QSignalSpy completed(&model, &NotificationPermissionModel::completed);
    model.start();
    model.primary();
    EXPECT_FALSE(model.isPolling());
    EXPECT_EQ(completed.count(), 0);
}
