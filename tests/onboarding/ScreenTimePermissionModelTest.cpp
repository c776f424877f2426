#include "onboarding/ScreenTimePermissionModel.h"

#include "onboarding/OnboardingServices.h"

#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "support/TestPlatform.h"

#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The permission manager over the simulated trust, a guide that counts its openings and closings, and
// the events captured.
struct World {
    explicit World(bool trusted)
    {
        platform->simulatedAccessibility().setTrusted(trusted);
        manager = std::make_unique<AccessibilityPermissionManager>(platform->simulatedAccessibility(), platform->standardDefaults(),
                                                                   platform->defaultCenter(), platform.clock());
    }

    ScreenTimePermissionModel::Environment environment()
    {
        ScreenTimePermissionModel::Environment env;
        env.manager = manager.get();
        env.isTrusted = [this] { return platform->simulatedAccessibility().isProcessTrusted(); };
        env.showGuide = [this] { ++guideShown; };
        env.closeGuide = [this] { ++guideClosed; };
        env.role = [this] { return role; };
        env.capture = [this](const QString& event, const QVariantMap& properties) {
            names << event;
            if (properties.contains("granted"))
                granted << properties.value("granted").toBool();
        };
        return env;
    }

    TestPlatform platform;
    std::unique_ptr<AccessibilityPermissionManager> manager;
    DeviceRole role = DeviceRole::personal;
    int guideShown = 0;
    int guideClosed = 0;
    QStringList names;
    QList<bool> granted;
};

} // namespace

TEST(ScreenTimePermissionModel, APermissionAlreadyThereEndsTheStepAtOnce)
{
    World world(true);
    ScreenTimePermissionModel model(world.environment());
    QSignalSpy completed(&model, &ScreenTimePermissionModel::completed);
    model.appear();
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(world.names, QStringList{"onboard_screentime_permission_granted"});
    EXPECT_EQ(world.guideShown, 0);
}

// Without the trust a click opens the guide and the step waits; the poll finds the switch turned on, closes
// the guide and ends the step. Leaving stops the poll.
TEST(ScreenTimePermissionModel, AClickWithoutTrustOpensTheGuideAndThePollEndsTheStep)
{
    World world(false);
    ScreenTimePermissionModel model(world.environment());
    QSignalSpy completed(&model, &ScreenTimePermissionModel::completed);
    model.appear();
    EXPECT_TRUE(world.manager->isPolling());
    model.requestAccess();
    EXPECT_TRUE(model.didRequest());
    EXPECT_EQ(world.guideShown, 1);
    EXPECT_EQ(world.names, (QStringList{"onboard_screentime_dialog_tapped", "onboard_screentime_permission_result",
                                        "onboard_screentime_permission_denied"}));
    EXPECT_EQ(world.granted, QList<bool>{false});
    model.requestAccess(); // "Show me the steps again"
    EXPECT_EQ(world.guideShown, 2);

    world.platform->simulatedAccessibility().setTrusted(true);
    world.platform.clock().advance(1s);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(world.names.last(), "onboard_screentime_permission_granted");
    EXPECT_EQ(world.guideClosed, 1);
    model.disappear();
    EXPECT_EQ(world.manager->watchers(), 0);
    EXPECT_FALSE(world.manager->isPolling());
    EXPECT_EQ(world.guideClosed, 2);
}

// Trusted, but the manager had not noticed: the click publishes the permission and the step ends. The
// click's result is captured first (while its step is still the one on screen), then the change handler's
// granted event, then the step ends.
TEST(ScreenTimePermissionModel, AClickWhileTrustedEndsTheStep)
{
    World late(false);
    ScreenTimePermissionModel second(late.environment());
    QSignalSpy secondCompleted(&second, &ScreenTimePermissionModel::completed);
    QStringList capturedWhenCompleted;
    QObject::connect(&second, &ScreenTimePermissionModel::completed, [&] { capturedWhenCompleted = late.names; });
    late.manager->beginWatching(); // another screen already watches: no re-check on appearance
    second.appear();
    late.platform->simulatedAccessibility().setTrusted(true);
    second.requestAccess();
    EXPECT_EQ(secondCompleted.count(), 1);
    const QStringList expected{"onboard_screentime_dialog_tapped", "onboard_screentime_permission_result",
                               "onboard_screentime_permission_granted"};
    EXPECT_EQ(late.names, expected);
    EXPECT_EQ(capturedWhenCompleted, expected);
    EXPECT_EQ(late.guideClosed, 1);
    EXPECT_EQ(late.granted, QList<bool>{true});
    EXPECT_EQ(late.guideShown, 0);
}

// The role the note about data is drawn for follows the shared role, and its change is announced.
TEST(ScreenTimePermissionModel, TheRoleForTheDataNoteFollowsTheMac)
{
    World world(false);
    std::vector<std::function<void()>> listeners;
    ScreenTimePermissionModel::Environment env = world.environment();
    env.onRoleChange = [&](QObject*, std::function<void()> changed) { listeners.push_back(std::move(changed)); };
    ScreenTimePermissionModel model(env);
    QSignalSpy changed(&model, &ScreenTimePermissionModel::roleChanged);
    EXPECT_EQ(model.property("role").toString(), "personal");
    for (const DeviceRole role : {DeviceRole::familyChild, DeviceRole::fleet, DeviceRole::personal}) {
        world.role = role;
        for (const auto& listener : listeners)
            listener();
        EXPECT_EQ(model.property("role").toString(), deviceRoleRawValue(role));
    }
    EXPECT_EQ(changed.count(), 3);
    ScreenTimePermissionModel::setSharedEnvironment(std::nullopt);
    EXPECT_EQ(ScreenTimePermissionModel().property("role").toString(), "personal") << "without an environment";
}

// With the permission already there (the step ended on appearance), a click reports only the dialog and
// its result; the step does not end a second time.
TEST(ScreenTimePermissionModel, AClickWithThePermissionAlreadyThereOnlyReportsIt)
{
    World world(true);
    ScreenTimePermissionModel model(world.environment());
    QSignalSpy completed(&model, &ScreenTimePermissionModel::completed);
    model.appear();
    ASSERT_EQ(completed.count(), 1);
    world.names.clear();
    model.requestAccess();
    EXPECT_EQ(world.names, (QStringList{"onboard_screentime_dialog_tapped", "onboard_screentime_permission_result"}));
    EXPECT_EQ(world.granted, QList<bool>{true});
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(world.guideShown, 0);
    EXPECT_EQ(world.guideClosed, 0);
}

// A permission withdrawn while the step is shown (by the poll or by a click that finds no trust) ends
// nothing and reports no grant; the step waits until it comes back.
TEST(ScreenTimePermissionModel, AWithdrawnPermissionChangesNothing)
{
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "found by a click" : "found by the poll");
        World world(false);
        world.manager->beginWatching();     // another screen watches: no re-check on appearance
        world.manager->setPermission(true); // the manager still believes it is there
        ScreenTimePermissionModel model(world.environment());
        QSignalSpy completed(&model, &ScreenTimePermissionModel::completed);
        QSignalSpy changed(&model, &ScreenTimePermissionModel::hasPermissionChanged);
        model.appear();
        ASSERT_EQ(completed.count(), 1);
        world.names.clear();
        if (byClick)
            model.requestAccess();
        else
            world.platform.clock().advance(std::chrono::seconds(1));
        EXPECT_FALSE(model.hasPermission());
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(completed.count(), 1);
        EXPECT_FALSE(world.names.contains("onboard_screentime_permission_granted"));
        const QStringList expected = byClick ? QStringList{"onboard_screentime_dialog_tapped",
                                                           "onboard_screentime_permission_result",
                                                           "onboard_screentime_permission_denied"}
                                             : QStringList{};
        EXPECT_EQ(world.names, expected);
        EXPECT_EQ(world.guideClosed, 0);
    }
}

TEST(ScreenTimePermissionModel, TheApplicationsButtonAsksForTheTrustWithThePrompt)
{
    World world(false);
    OnboardingServices services;
    services.platform = &world.platform.platform();
    services.accessibility = world.manager.get();
    services.install();
    const auto uninstall = qScopeGuard([] { OnboardingServices::uninstall(); });
    ScreenTimePermissionModel model;
    QSignalSpy completed(&model, &ScreenTimePermissionModel::completed);
    model.appear();
    EXPECT_EQ(world.platform->simulatedAccessibility().promptCount(), 0) << "showing the step asks nothing";
    model.requestAccess();
    EXPECT_EQ(world.platform->simulatedAccessibility().promptCount(), 1);
    EXPECT_FALSE(model.hasPermission());
    // On the desktop the prompt itself switches accessibility on; here the simulation's driver does.
    world.platform->simulatedAccessibility().setTrusted(true);
    model.requestAccess();
    EXPECT_EQ(world.platform->simulatedAccessibility().promptCount(), 1) << "a trusted process is not prompted";
    EXPECT_TRUE(model.hasPermission());
    EXPECT_EQ(completed.count(), 1);
    model.disappear();
}
