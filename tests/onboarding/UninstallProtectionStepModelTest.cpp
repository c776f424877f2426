#include "onboarding/UninstallProtectionStepModel.h"

#include "protection/UninstallProtectionWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace protection_screens;

namespace {

// A protection world and the step over its manager, its completions counted.
struct UninstallStepWorld {
    explicit UninstallStepWorld(std::function<void(ProtectionWorld&)> setup = {},
                                const QString& bundleFolder = QStringLiteral("Applications"))
        : w(bundleFolder)
    {
        if (setup)
            setup(w);
        w.makeManager();
        step = std::make_unique<UninstallProtectionStepModel>(
            UninstallProtectionStepModel::Environment{w.manager.get(), w.clock});
        QObject::connect(step.get(), &UninstallProtectionStepModel::completed, [this] { ++completions; });
    }

    ProtectionWorld w;
    // The user approves the agent in System Settings: the system enables it.
    void approve()
    {
        w.agentWaitsForApproval = false;
        w.platform->serviceManager().registerService(ServiceKind::agent, agentName);
    }

    std::unique_ptr<UninstallProtectionStepModel> step;
    int completions = 0;
};

} // namespace

// The step is done exactly when protection is on (armed or either cooldown) and the agent is enabled
// without a registration problem; a done step completes as it appears, once, and polls no more.
TEST(UninstallProtectionStep, CompletesOnAppearExactlyWhenProtectionIsOnAndHealthy)
{
    struct Case {
        const char* name;
        std::function<void(ProtectionWorld&)> setup;
        const char* bundleFolder;
        bool done;
        bool requiresApproval;
        bool error;
    };
    const Case cases[] = {
        {"off", {}, "Applications", false, false, false},
        {"armed", [](ProtectionWorld& w) { w.store(State::armed); }, "Applications", true, false, false},
        {"cooldown running", [](ProtectionWorld& w) { w.store(State::cooldownActive, 3600s); }, "Applications", true,
         false, false},
        {"cooldown over", [](ProtectionWorld& w) { w.store(State::cooldownExpired, 86401s); }, "Applications", true,
         false, false},
        {"armed, waiting for approval",
         [](ProtectionWorld& w) {
             w.store(State::armed);
             w.agentWaitsForApproval = true;
         },
         "Applications", false, true, false},
        {"armed with a registration problem", [](ProtectionWorld& w) { w.store(State::armed); }, "Downloads", false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallStepWorld s(c.setup, QString::fromLatin1(c.bundleFolder));
        EXPECT_EQ(s.step->isDone(), c.done);
        EXPECT_EQ(s.step->requiresApproval(), c.requiresApproval);
        EXPECT_EQ(!s.step->lastAgentError().isEmpty(), c.error);
        s.step->appeared();
        EXPECT_EQ(s.completions, c.done ? 1 : 0);
        EXPECT_EQ(s.step->finished(), c.done);
        EXPECT_EQ(s.step->isPolling(), !c.done);
        s.w.clock->advance(3s);
        EXPECT_EQ(s.completions, c.done ? 1 : 0);
    }
}

// "Turn On" arms protection and, with the agent enabled at once, completes without waiting for a tick;
// the tick that follows does nothing more.
TEST(UninstallProtectionStep, TurnOnCompletesAtOnceWhenTheAgentIsHealthy)
{
    UninstallStepWorld s;
    s.step->appeared();
    ASSERT_EQ(s.completions, 0);
    s.step->turnOn();
    EXPECT_EQ(s.w.manager->stateKind(), State::armed);
    EXPECT_EQ(s.completions, 1);
    EXPECT_FALSE(s.step->isPolling());
    s.w.clock->advance(2s);
    s.step->turnOn();
    EXPECT_EQ(s.completions, 1);
}

// When the system holds the agent for approval, the step offers Login Items and waits; the first tick
// after the approval completes it.
TEST(UninstallProtectionStep, WaitsForTheLoginItemsApproval)
{
    UninstallStepWorld s([](ProtectionWorld& w) { w.agentWaitsForApproval = true; });
    QSignalSpy changed(s.step.get(), &UninstallProtectionStepModel::changed);
    s.step->appeared();
    s.step->turnOn();
    EXPECT_TRUE(s.step->requiresApproval());
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(s.completions, 0);
    s.step->approveInLoginItems();
    EXPECT_EQ(s.w.settingsOpened(), QList{platform::DesktopSettingsPage::startAtLogin});
    s.w.clock->advance(1s);
    EXPECT_EQ(s.completions, 0);
    s.approve();
    s.w.clock->advance(999ms);
    EXPECT_EQ(s.completions, 0);
    s.w.clock->advance(1ms);
    EXPECT_EQ(s.completions, 1);
    EXPECT_FALSE(s.step->requiresApproval());
    EXPECT_FALSE(s.step->isPolling());
}

// Where the daemon's registration asks the administrator (refused the first time), "Allow Start at
// Login" registers it again, so that the consent is asked again, and opens no settings; the step
// completes at the first tick after the administrator agrees.
TEST(UninstallProtectionStep, AllowStartAtLoginAsksTheAdministratorAgain)
{
    UninstallStepWorld s([](ProtectionWorld& w) {
        w.daemonConsentAskedByRegistering = true;
        w.platform->simulatedServiceManager().setRequiresApproval(true);
    });
    auto& services = s.w.platform->simulatedServiceManager();
    s.step->appeared();
    s.step->turnOn();
    ASSERT_TRUE(s.step->requiresApproval());
    EXPECT_EQ(services.registrationCount(ServiceKind::daemon, daemonName), 1);

    s.step->approveInLoginItems();
    EXPECT_EQ(services.registrationCount(ServiceKind::daemon, daemonName), 2);
    EXPECT_TRUE(s.w.settingsOpened().isEmpty());
    EXPECT_FALSE(s.step->settingsUnavailable());
    EXPECT_TRUE(s.step->requiresApproval());
    services.approve(ServiceKind::daemon, daemonName);
    s.w.platform->defaultCenter().post(QString::fromLatin1(platform::service_notification::consentFinished),
                                       {{QStringLiteral("verb"), QStringLiteral("install-units")},
                                        {QStringLiteral("error"), QString()}});
    EXPECT_EQ(s.completions, 0);
    s.w.clock->advance(1s);
    EXPECT_EQ(s.completions, 1);
}

// A desktop without start-at-login settings: the step says where to approve instead, until the settings
// open again.
TEST(UninstallProtectionStep, SaysWhereToApproveWhenNoSettingsOpen)
{
    UninstallStepWorld s([](ProtectionWorld& w) {
        w.store(State::armed);
        w.agentWaitsForApproval = true;
    });
    auto& opener = s.w.platform->recordingDesktopSettingsOpener();
    opener.setRefusing(true);
    QSignalSpy changed(s.step.get(), &UninstallProtectionStepModel::changed);
    s.step->approveInLoginItems();
    EXPECT_TRUE(s.step->settingsUnavailable());
    EXPECT_EQ(changed.count(), 1);
    opener.setRefusing(false);
    s.step->approveInLoginItems();
    EXPECT_FALSE(s.step->settingsUnavailable());
    EXPECT_EQ(s.w.settingsOpened(), QList<platform::DesktopSettingsPage>(2, platform::DesktopSettingsPage::startAtLogin));

    // Said for one wait only: approved meanwhile, the words are gone before the next wait.
    opener.setRefusing(true);
    s.step->approveInLoginItems();
    ASSERT_TRUE(s.step->settingsUnavailable());
    s.approve();
    s.w.manager->refreshAgentStatus();
    EXPECT_FALSE(s.step->requiresApproval());
    EXPECT_FALSE(s.step->settingsUnavailable());
}

// The step leaving the screen stops the poll; coming back starts it again.
TEST(UninstallProtectionStep, DisappearingStopsThePoll)
{
    UninstallStepWorld s([](ProtectionWorld& w) { w.agentWaitsForApproval = true; });
    s.step->appeared();
    s.step->turnOn();
    s.step->disappeared();
    EXPECT_FALSE(s.step->isPolling());
    s.approve();
    s.w.clock->advance(5s);
    EXPECT_EQ(s.completions, 0);
    s.step->appeared();
    EXPECT_TRUE(s.step->isPolling());
    s.w.clock->advance(1s);
    EXPECT_EQ(s.completions, 1);
}

// Why protection is asked for: the organisation's or the parent's requirement ("uninstall_prevention"
// among the enabled guards) by the stored role, else the 24-hour text for every role.
TEST(UninstallProtectionStep, SubtitleFollowsTheRequirementAndTheRole)
{
    const QString child = UninstallProtectionStepModel::childSubtitle;
    const QString organisation = UninstallProtectionStepModel::organisationSubtitle;
    const QString plain = UninstallProtectionStepModel::defaultSubtitle;
    struct Case {
        std::optional<DeviceRole> role;
        bool listed;
        QString subtitle;
    };
    const Case cases[] = {
        {DeviceRole::familyChild, true, child},       {DeviceRole::fleet, true, organisation},
        {DeviceRole::personal, true, organisation},   {std::nullopt, true, organisation},
        {DeviceRole::familyChild, false, plain},      {DeviceRole::fleet, false, plain},
        {DeviceRole::personal, false, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString() + (c.role ? " " + deviceRoleRawValue(*c.role).toStdString() : " none"));
        UninstallStepWorld s([&c](ProtectionWorld& w) {
            if (c.role)
                w.setRole(*c.role);
            if (c.listed)
                w.listGuard();
        });
        EXPECT_EQ(s.step->subtitle(), c.subtitle);
    }
}

// Without an environment the step never completes and its buttons do nothing.
TEST(UninstallProtectionStep, WithoutAnEnvironmentItWaits)
{
    UninstallProtectionStepModel step{UninstallProtectionStepModel::Environment{}};
    QSignalSpy completed(&step, &UninstallProtectionStepModel::completed);
    step.appeared();
    step.turnOn();
    step.approveInLoginItems();
    EXPECT_FALSE(step.isDone());
    EXPECT_EQ(completed.count(), 0);
    EXPECT_EQ(step.subtitle(), UninstallProtectionStepModel::defaultSubtitle);
}
