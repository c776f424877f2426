// The application-activation pause: which activations are paused, shielded or left alone, and what the
// person's answer does to the application.
#include "EngineWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString game = QStringLiteral("com.example.game");

// An activation notice from the workspace leads to a hidden application and a request held by the
// coordinator, whose answer then brings the application back or leaves it hidden. The shield stays
// empty throughout, because the application is guarded by the person's list and has no daily
// limit.
TEST(EnginePause, AGuardedApplicationIsHiddenAndPausedOverItsWindow)
{
    EngineWorld w;
    w.guard({game});
    const qint64 pid = w.launch(game);
    w.engine->start();
    w.simulatedWorkspace().activate(pid);

    ASSERT_TRUE(w.coordinator->hasRequest());
    const PauseRequest& request = *w.coordinator->request();
    EXPECT_EQ(request.app, game);
    EXPECT_EQ(request.attempts, 1);
    EXPECT_EQ(request.seconds, 9);
    EXPECT_FALSE(request.isPreview);
    EXPECT_EQ(request.windowFrame, std::optional<QRectF>(EngineWorld::windowFrame)) << "read before hiding";
    EXPECT_TRUE(w.isHidden(pid));
    EXPECT_EQ(w.coordinator->target(), std::optional<qint64>(pid));
    EXPECT_TRUE(w.f.shield.shown.isEmpty());

    // Continuing brings it back; the activation that causes is inside the grace and is not paused.
    w.coordinator->continueToApp();
    EXPECT_FALSE(w.coordinator->hasRequest());
    EXPECT_FALSE(w.isHidden(pid));
    EXPECT_EQ(w.simulatedWorkspace().frontmostApplication()->processIdentifier, pid);
    EXPECT_EQ(w.stats->attemptsLast24Hours(game), 1);
    // The grace is stored as its end in seconds, here 30 after the continue; the tolerance allows
    // for floating-point rounding.
    EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), game), w.now() + 30, 0.01);

    // Within the grace it comes and goes freely; once the grace has passed it is paused again, and
    // letting go leaves it hidden.
    const qint64 atlas = w.launch("com.example.atlas");
    w.simulatedWorkspace().activate(atlas);
    w.f.t.clock().advance(std::chrono::seconds(29));
    w.simulatedWorkspace().activate(pid);
    EXPECT_FALSE(w.coordinator->hasRequest());
    w.simulatedWorkspace().activate(atlas);
    // Now exactly 30 seconds have passed, and the end no longer belongs to the grace: at 29 the
    // application came up freely, at 30 it is paused.
    w.f.t.clock().advance(std::chrono::seconds(1));
    w.simulatedWorkspace().activate(pid);
    ASSERT_TRUE(w.coordinator->hasRequest());
    // Activations inside the grace do not count as attempts, or this would be higher than 2.
    EXPECT_EQ(w.coordinator->attempts(), 2);
    w.coordinator->letGo();
    EXPECT_TRUE(w.isHidden(pid));
    EXPECT_FALSE(w.coordinator->target());
}

TEST(EnginePause, ActivationsThatAreLeftAlone)
{
    const struct {
        const char* name;
        // Runs before the launch and the start, so the engine finds the state in place at the
        // first activation.
        std::function<void(EngineWorld&)> prepare;
    } cases[] = {
        {"not guarded", [](EngineWorld& w) { w.guard({"com.example.atlas"}); }},
        {"a pause for another item shows",
         [](EngineWorld& w) {
             w.guard({game});
             w.coordinator->present("web:example.com");
         }},
        {"inside its grace",
         [](EngineWorld& w) {
             w.guard({game});
             // One second of grace is enough; the stored value is the moment it ends.
             w.defaults().set(MindfulPauseGrace::graceKey(game), w.now() + 1);
         }},
        {"a running session blocks it",
         [](EngineWorld& w) {
             w.guard({game});
             w.block({game});
         }},
        {"an emergency pass runs",
         [](EngineWorld& w) {
             w.guard({game});
             w.f.services->emergencyPass.setActive(true);
         }},
        {"the stored list is no list of texts", [](EngineWorld& w) { w.defaults().set(GuardedItemsStore::guardedItemsKey, game); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        c.prepare(w);
        // Holds the other item's request in that one case and is empty in the rest, so one
        // comparison covers both: nothing replaced, nothing added.
        const std::optional<PauseRequest> before = w.coordinator->request();
        const qint64 pid = w.launch(game);
        w.engine->start();
        w.simulatedWorkspace().activate(pid);
        EXPECT_EQ(w.coordinator->request(), before);
        // Asks whether hiding was ever requested, not whether the application is hidden now.
        EXPECT_FALSE(w.wasAskedTo("hide", pid));
        EXPECT_TRUE(w.f.shield.shown.isEmpty());
        EXPECT_EQ(w.stats->attemptsLast24Hours(game), 0);
    }
}

TEST(EnginePause, TheSystemsApplicationsAndOurOwnAreNeverPausedOrShielded)
{
    EngineWorld w;
    const QStringList ignored(w.f.engine->ignoredBundleIDs().cbegin(), w.f.engine->ignoredBundleIDs().cend());
    // Guards against an empty list, with which the loops below would check nothing.
    ASSERT_GE(ignored.size(), 4);
    w.guard(ignored);
    OrgMindfulPause::Policy policy;
    for (const QString& id : ignored) {
        // Limit 1 with one open recorded puts each application over its limit, and the list above
        // guards it too, so a pause or a shield would be due if it were not ignored.
        policy.apps.insert(id, 1);
        w.org().recordOpen(id, w.f.now());
    }
    w.setPolicy(policy);
    w.engine->start();
    for (const QString& id : ignored) {
        SCOPED_TRACE(id.toStdString());
        // Without this check the test could pass just because no limit was reached.
        ASSERT_TRUE(w.org().isOverDailyLimit(id, w.f.now()));
        const qint64 pid = w.launch(id);
        w.simulatedWorkspace().activate(pid);
        EXPECT_FALSE(w.coordinator->hasRequest());
        EXPECT_FALSE(w.wasAskedTo("hide", pid));
        EXPECT_FALSE(w.wasAskedTo("terminate", pid));
    }
    EXPECT_TRUE(w.f.shield.shown.isEmpty());
}

TEST(EnginePause, TheStoredListIsReadAsItStandsAndAMissingFrameStillPauses)
{
    EngineWorld w;
    // Not installed, so no valid guard key; stored, so guarded.
    const QString gone = QStringLiteral("com.example.uninstalled");
    ASSERT_FALSE(PausedApp::isValidKey(gone, w.apps()));
    w.guard({"web:example.com", gone});
    // No window frame is given; the pause goes ahead and its request carries none.
    const qint64 pid = w.launch(gone, std::nullopt);
    w.engine->start();
    w.simulatedWorkspace().activate(pid);
    ASSERT_TRUE(w.coordinator->hasRequest());
    EXPECT_EQ(w.coordinator->app(), gone);
    EXPECT_EQ(w.coordinator->request()->windowFrame, std::nullopt);
    EXPECT_TRUE(w.isHidden(pid));
}

TEST(EnginePause, AnOrganisationApplicationUnderItsLimitIsPausedAndItsContinueCountsAnOpen)
{
    EngineWorld w;
    // Two opens a day, 20 seconds of pause and a switch grace of 2, which is raised to 5 when the
    // application is continued.
    w.setPolicy({{{game, 2}}, 20, 2});
    const qint64 pid = w.launch(game);
    w.engine->start();
    w.simulatedWorkspace().activate(pid);
    ASSERT_TRUE(w.coordinator->hasRequest()) << "not in the user's list, guarded by the policy";
    EXPECT_EQ(w.coordinator->seconds(), 20);
    EXPECT_TRUE(w.isHidden(pid));

    w.coordinator->continueToApp();
    // The open is counted on continuing, not when the pause appears.
    EXPECT_EQ(w.org().opens(game, w.f.now()), 1);
    EXPECT_NEAR(MindfulPauseGrace::graceUntil(w.defaults(), game), w.now() + 5, 0.01) << "the switch grace, at least 5";
    EXPECT_FALSE(w.isHidden(pid));
    EXPECT_FALSE(w.coordinator->hasRequest());

    // The second open uses up the day's limit; the next activation after the grace is shielded and closed.
    w.f.t.clock().advance(std::chrono::seconds(6));
    w.simulatedWorkspace().activate(w.launch("com.example.atlas"));
    w.simulatedWorkspace().activate(pid);
    ASSERT_TRUE(w.coordinator->hasRequest());
    w.coordinator->continueToApp();
    ASSERT_TRUE(w.org().isOverDailyLimit(game, w.f.now()));
    EXPECT_TRUE(w.f.shield.shown.isEmpty()) << "the continue's own activation is inside the grace";
    // Past the five-second grace again; two opens of two are used, so this activation meets the
    // shield instead of a pause.
    w.f.t.clock().advance(std::chrono::seconds(6));
    w.simulatedWorkspace().activate(pid);
    EXPECT_FALSE(w.coordinator->hasRequest());
    ASSERT_EQ(w.f.shield.shown.size(), 1);
    EXPECT_EQ(w.f.shield.shown[0].subject, "Game");
    EXPECT_EQ(w.f.shield.shown[0].reason, BlockReason::appLimit);
    EXPECT_EQ(blockReasonRawValue(w.f.shield.shown[0].reason), "app_limit");
    EXPECT_EQ(w.f.shield.shown[0].frame, std::nullopt);
    EXPECT_TRUE(w.f.shield.shown[0].forApp);
    const QStringList requests = w.simulatedWorkspace().requests();
    ASSERT_GE(requests.size(), 2);
    // Earlier pauses also hid the application, so only the last two requests are compared; hiding
    // has to come before terminating.
    EXPECT_EQ(requests.mid(requests.size() - 2), (QStringList{"hide " + QString::number(pid), "terminate " + QString::number(pid)}));
}

// The policy and the recorded open are enough for a shield, as the emergency pass test below
// shows; the one thing each case prepares is what holds it back.
TEST(EnginePause, AnOrganisationApplicationOverItsLimitIsLeftAloneInItsGraceOrWhenBlocked)
{
    const struct {
        const char* name;
        std::function<void(EngineWorld&)> prepare;
    } cases[] = {
        {"inside its grace", [](EngineWorld& w) { w.defaults().set(MindfulPauseGrace::graceKey(game), w.now() + 1); }},
        {"the blocking engine blocks it", [](EngineWorld& w) { w.block({game}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld w;
        w.setPolicy({{{game, 1}}, std::nullopt, std::nullopt});
        // One open against a limit of one: over the limit from the start.
        w.org().recordOpen(game, w.f.now());
        c.prepare(w);
        const qint64 pid = w.launch(game);
        w.engine->start();
        w.simulatedWorkspace().activate(pid);
        EXPECT_TRUE(w.f.shield.shown.isEmpty());
        EXPECT_FALSE(w.coordinator->hasRequest());
        EXPECT_FALSE(w.wasAskedTo("hide", pid));
        EXPECT_FALSE(w.wasAskedTo("terminate", pid));
    }
}

// An emergency pass lifts the pause for the person's own list but not the organisation's daily
// limit.
TEST(EnginePause, AnOrganisationApplicationOverItsLimitIsShieldedEvenDuringAnEmergencyPass)
{
    EngineWorld w;
    w.setPolicy({{{game, 1}}, std::nullopt, std::nullopt});
    w.org().recordOpen(game, w.f.now());
    w.f.services->emergencyPass.setActive(true);
    const qint64 pid = w.launch(game);
    w.engine->start();
    w.simulatedWorkspace().activate(pid);
    ASSERT_EQ(w.f.shield.shown.size(), 1);
    EXPECT_TRUE(w.wasAskedTo("terminate", pid));
}

TEST(EnginePause, StartingTwiceObservesOnceAndInstallsTheOverlayOnce)
{
    EngineWorld w;
    w.guard({game});
    const qint64 pid = w.launch(game);
    w.simulatedWorkspace().activate(pid);
    EXPECT_FALSE(w.coordinator->hasRequest()) << "not started";

    int installs = 0;
    w.engine->start([&] { ++installs; });
    // A second start neither runs its callback nor observes again.
    w.engine->start([&] { ++installs; });
    EXPECT_TRUE(w.engine->isStarted());
    EXPECT_EQ(installs, 1);
    w.simulatedWorkspace().activate(pid);
    // Counts the activation after the start only; the earlier one left no trace.
    EXPECT_EQ(w.stats->attemptsLast24Hours(game), 1);

    // A notice without an application, or of an application without an identifier, changes nothing.
    w.coordinator->letGo();
    w.f.t->workspaceCenter().post(QString::fromLatin1(platform::workspace_notification::didActivateApplication));
    const qint64 anonymous = w.simulatedWorkspace().launch({std::nullopt, "Anonymous"});
    w.simulatedWorkspace().activate(anonymous);
    EXPECT_FALSE(w.coordinator->hasRequest());

    // Gone, it observes nothing any more.
    w.engine.reset();
    // The workspace and the coordinator outlive the engine, so the activation still happens and
    // the missing request shows that the observer went with it.
    w.simulatedWorkspace().activate(pid);
    EXPECT_FALSE(w.coordinator->hasRequest());
}

} // namespace
