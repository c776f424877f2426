/*
 * Drives an OnboardingFlow step by step and checks which step comes next, what it leaves in the
 * standard defaults and which events it sends. FlowWorld supplies the flow's environment: a test
 * sets its fields, builds the flow from environment(), calls appear() and then reports steps as
 * finished. Some moves happen inside the call, while others are queued, so settle() must run
 * before the new step is checked. The defaults and recorded events outlive a flow and its funnel
 * recorder, which is how the tests stage a restart. finishStep() and walk() take a flow through to
 * its end for the tests that compare whole paths.
 */
#include "onboarding/OnboardingFlow.h"

#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "platform/Defaults.h"

#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::NotificationAuthorization;

namespace {

// One first run's world: the standard defaults, the funnel over recorded analytics, a role and a sign-in
// that the test sets, and notification settings answered at once or held until the test answers.
struct FlowWorld {
    // The recorder has to exist before environment() is called, since that copies its raw pointer.
    FlowWorld() { startFunnel(); }

    // A new funnel recorder, as at the next launch.
    void startFunnel()
    {
        // The defaults and the recorded events are kept, so the new recorder finds whatever run
        // its predecessor left unfinished. The predecessor is destroyed here, so an environment
        // for a new flow must be taken after this call.
        funnel = std::make_unique<OnboardingAnalytics>(
            platform->standardDefaults(), platform->defaultCenter(), analytics,
            OnboardingAnalytics::Context{onboarding_step::allRawValues(), QStringLiteral("en"), QStringLiteral("4.2"), {}});
    }

    // The callbacks capture this world, so it must outlive any flow built from them; the tests
    // declare it first. They read role, signedIn, notifications and the like when called, so a
    // test may change those fields while the flow runs.
    OnboardingFlow::Environment environment()
    {
        OnboardingFlow::Environment env;
        env.standardDefaults = &platform->standardDefaults();
        env.funnel = funnel.get();
        env.analytics = &analytics;
        env.role = [this] { return role; };
        env.setRole = [this](DeviceRole chosen) {
            // A failed write leaves the role as it was and reports false, which is how the flow
            // learns that it may not go on.
            if (!roleWritable)
                return false;
            role = chosen;
            return true;
        };
        // Read once, while the environment is built: roleGuard must be set before environment() is
        // called, whereas guardAllows may still change later. Without it mayChangeRole stays
        // empty, which stands for no guard at all.
        if (roleGuard)
            env.mayChangeRole = [this](DeviceRole chosen) {
                guardAsked << chosen;
                return guardAllows;
            };
        env.isSignedIn = [this] { return signedIn; };
        env.notificationSettings = [this](std::function<void(NotificationAuthorization)> answer) {
            ++settingsReads;
            // Holding the callback keeps the flow between asking and knowing, the gap in which a
            // second completion can arrive. Otherwise the answer comes inside the call itself.
            if (holdSettings)
                held.push_back(std::move(answer));
            else
                answer(notifications);
        };
        env.refreshBlocking = [this] { ++refreshes; };
        env.applyOrganisationPolicy = [this] { ++policies; };
        return env;
    }

    // The flow learns of this permission through the standard defaults and not through a callback,
    // so the value can be set before or after the flow is built.
    void setAccessibility(bool granted)
    {
        platform->standardDefaults().set(QString::fromLatin1(OnboardingFlow::accessibilityKey), granted);
    }

    // Answers the oldest held read.
    void answerHeld(NotificationAuthorization status)
    {
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_FALSE(held.empty());
        // Taken out of the list before it is called, because the answer moves the flow on and a
        // further read would append to the same list.
        auto answer = std::move(held.front());
        held.erase(held.begin());
        answer(status);
    }

    // Nothing is filtered here: the names of all recorded events come back in sending order, so
    // comparing the list also shows that no other event slipped in.
    QStringList onboardingEvents()
    {
        QStringList names;
        for (const auto& event : platform->analytics().events())
            names << event.name;
        return names;
    }

    // Gives an empty list when no such event was sent, so check the size before indexing into it.
    QList<platform::RecordingAnalytics::Event> events(const QString& name)
    {
        QList<platform::RecordingAnalytics::Event> found;
        for (const auto& event : platform->analytics().events()) {
            if (event.name == name)
                found << event;
        }
        return found;
    }

    // Runs what the flow queued for the next turn of the event loop (its advance).
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // Empty when nothing is stored, which the tests keep apart from a stored first step.
    std::optional<QString> storedStep() { return platform->standardDefaults().string(OnboardingFlow::stepKey); }

    // The order of these members matters: analytics is built over the platform and the funnel over
    // both, and destruction runs in reverse, so neither loses what it refers to.
    TestPlatform platform;
    AnalyticsManager analytics{platform->analytics()};
    std::unique_ptr<OnboardingAnalytics> funnel;
    DeviceRole role = DeviceRole::personal;
    // The Keychain write of the role, and the guard on changing it (none unless roleGuard).
    bool roleWritable = true;
    bool roleGuard = false;
    bool guardAllows = true;
    QList<DeviceRole> guardAsked;
    bool signedIn = false;
    NotificationAuthorization notifications = NotificationAuthorization::notDetermined;
    bool holdSettings = false;
    std::vector<std::function<void(NotificationAuthorization)>> held;
    int settingsReads = 0;
    int refreshes = 0;
    int policies = 0;
};

// Finishes the step on screen as its view would, the Accessibility step once the permission is given.
void finishStep(FlowWorld& world, OnboardingFlow& flow, DeviceRole chooserRole, bool safeInternetOn)
{
    // Steps that carry an answer have their own call; the others go through stepFinished() with
    // the name of the step on screen, since a name that doesn't match is ignored.
    switch (flow.step()) {
    case OnboardingStep::welcomeLanguage: flow.stepAfterWelcome(); break;
    case OnboardingStep::deviceRole: flow.roleChosen(deviceRoleRawValue(chooserRole)); break;
    case OnboardingStep::dailyAverage: flow.screenTimeAnswered("sixToNine", "age25to40"); break;
    case OnboardingStep::loadingReport: flow.loadingFinished(); break;
    case OnboardingStep::analysisReport: flow.reportContinued(); break;
    case OnboardingStep::safeInternet: flow.safeInternetFinished(safeInternetOn); break;
    case OnboardingStep::screenTime:
        // Must come before stepFinished(): without the permission the flow gives the same step
        // again and a walk would never get past it.
        world.setAccessibility(true);
        flow.stepFinished(flow.stepRawValue());
        break;
    default: flow.stepFinished(flow.stepRawValue()); break;
    }
}

// Returns the raw names of the steps shown, the starting one included. A step that is given again
// appears twice, so a flow that is stuck shows up as a wrong list.
QStringList walk(FlowWorld& world, OnboardingFlow& flow, DeviceRole chooserRole, bool safeInternetOn)
{
    QStringList steps{flow.stepRawValue()};
    // The limit of 20 rounds is above the longest expected path of ten steps, and keeps a flow
    // that never finishes from hanging the test.
    for (int guard = 0; guard < 20 && !flow.isFinished(); ++guard) {
        finishStep(world, flow, chooserRole, safeInternetOn);
        // stepFinished() only queues the advance, so without this turn the next name read would
        // still be the old step.
        world.settle();
        if (!flow.isFinished())
            steps << flow.stepRawValue();
    }
    return steps;
}

} // namespace

TEST(OnboardingFlow, StepsFollowTheRoleSignInAndPermissions)
{
    // chooserRole matters only in runs that show the role step. An organisation that is signed in
    // skips that step, while one that isn't passes through it even with its role already stored.
    struct Case {
        const char* name;
        DeviceRole roleBefore;  // the stored role when the run starts
        DeviceRole chooserRole; // what the role step reports
        bool signedIn;
        bool accessibility;
        bool notificationsDecided;
        bool safeInternetOn;
        QStringList steps;
    };
    // Only the personal role gets the questionnaire and its report. A child chosen on the role
    // step goes from there straight to the permissions.
    const QStringList personalHead{"welcome_language", "device_role", "daily_average", "loading_report",
                                   "analysis_report", "good_news"};
    // Leaving Safe Internet off drops vpn_tor_block from the personal path, but the last row still
    // ends on uninstall_protection: for child and organisation roles that step doesn't depend on
    // the answer.
    const Case cases[] = {
        {"personal, nothing given", DeviceRole::personal, DeviceRole::personal, false, false, false, true,
         personalHead + QStringList{"screen_time", "notification", "safe_internet", "vpn_tor_block"}},
        {"personal, all given, signed in", DeviceRole::personal, DeviceRole::personal, true, true, true, true,
         personalHead + QStringList{"safe_internet", "vpn_tor_block"}},
        {"personal, Safe Internet left off", DeviceRole::personal, DeviceRole::personal, false, true, false, false,
         personalHead + QStringList{"notification", "safe_internet"}},
        {"child paired in the chooser", DeviceRole::personal, DeviceRole::familyChild, false, false, false, true,
         {"welcome_language", "device_role", "screen_time", "notification", "safe_internet", "uninstall_protection"}},
        {"child already paired and signed in, all given", DeviceRole::familyChild, DeviceRole::familyChild, true,
         true, true, true, {"welcome_language", "screen_time", "safe_internet", "uninstall_protection"}},
        {"organisation signed in, nothing given", DeviceRole::fleet, DeviceRole::fleet, true, false, false, true,
         {"welcome_language", "screen_time", "notification", "safe_internet", "uninstall_protection"}},
        {"organisation not signed in, all given", DeviceRole::fleet, DeviceRole::fleet, false, true, true, false,
         {"welcome_language", "device_role", "safe_internet", "uninstall_protection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        world.role = c.roleBefore;
        world.signedIn = c.signedIn;
        world.setAccessibility(c.accessibility);
        // A refusal counts as decided too: the notification step is passed over for any settled
        // answer, not just for a grant.
        world.notifications = c.notificationsDecided ? NotificationAuthorization::denied
                                                     : NotificationAuthorization::notDetermined;
        OnboardingFlow flow(world.environment());
        QSignalSpy finished(&flow, &OnboardingFlow::finished);
        flow.appear();
        EXPECT_EQ(walk(world, flow, c.chooserRole, c.safeInternetOn), c.steps);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(world.events("onboard_completed").size(), 1);
        EXPECT_EQ(world.refreshes, 1);
        EXPECT_EQ(world.policies, 1);
        // Completion removes the stored step and sets the completed flag, so no half-finished
        // position remains to resume from.
        EXPECT_FALSE(world.storedStep().has_value());
        EXPECT_TRUE(world.platform->standardDefaults().boolValue(OnboardingFlow::hasCompletedKey));
    }
}

// The constructor alone picks the step to resume, so appear() isn't called here. A stored name
// need not be the step resumed: "age_group" leads to the role step, "family_login" to the
// Accessibility step, and an unknown name to the welcome step.
TEST(OnboardingFlow, ResumesFromTheStoredStep)
{
    struct Case {
        std::optional<QString> stored;
        DeviceRole role;
        bool signedIn;
        OnboardingStep resumed;
        // What loggedSteps() holds right after construction, before anything is shown. The set
        // follows a fixed step order and not the role's path: the "vpn_tor_block" row includes
        // uninstallProtection, which a personal run doesn't show.
        QSet<OnboardingStep> passed;
    };
    using S = OnboardingStep;
    const Case cases[] = {
        {std::nullopt, DeviceRole::personal, false, S::welcomeLanguage, {}},
        {"bogus", DeviceRole::fleet, true, S::welcomeLanguage, {}},
        {"welcome_language", DeviceRole::fleet, true, S::welcomeLanguage, {}},
        {"device_role", DeviceRole::personal, true, S::deviceRole, {}},
        {"age_group", DeviceRole::personal, false, S::deviceRole, {}},
        {"feature_showcase", DeviceRole::fleet, false, S::deviceRole, {}},
        {"family_login", DeviceRole::familyChild, true, S::screenTime, {S::screenTime}},
        {"fleet_enroll", DeviceRole::fleet, true, S::screenTime, {S::screenTime}},
        {"daily_average", DeviceRole::personal, false, S::dailyAverage, {}},
        {"analysis_report", DeviceRole::personal, false, S::dailyAverage, {}},
        {"good_news", DeviceRole::personal, false, S::dailyAverage, {}},
        {"notification", DeviceRole::personal, false, S::notification, {S::screenTime, S::notification}},
        {"vpn_tor_block", DeviceRole::personal, false, S::vpnTorBlock,
         {S::screenTime, S::notification, S::safeInternet, S::uninstallProtection, S::vpnTorBlock}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)").toStdString());
        FlowWorld world;
        if (c.stored)
            world.platform->standardDefaults().set(OnboardingFlow::stepKey, *c.stored);
        world.role = c.role;
        world.signedIn = c.signedIn;
        OnboardingFlow flow(world.environment());
        EXPECT_EQ(flow.step(), c.resumed);
        EXPECT_EQ(flow.loggedSteps(), c.passed);
        // The questionnaire's answer doesn't survive a restart, and runs stored at the report or
        // the good news resume on the questionnaire, where it is given again.
        EXPECT_EQ(flow.screenTime(), QString());
    }
}

TEST(OnboardingFlow, ResumedOnNotificationGoesOnWithoutOpenedEvents)
{
    FlowWorld world;
    world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("notification"));
    OnboardingFlow flow(world.environment());
    flow.appear();
    // Neither permission is given in this world. The flow still moves on, so finishing this step
    // needs no decision, and the earlier Accessibility step isn't brought back.
    flow.stepFinished("notification");
    world.settle();
    EXPECT_EQ(flow.step(), OnboardingStep::safeInternet);
    EXPECT_TRUE(world.events("onboard_third_screentime_opened").isEmpty());
    EXPECT_TRUE(world.events("onboard_fourth_notification_opened").isEmpty());
}

TEST(OnboardingFlow, ARunReportsItsFunnelInOrderAndClosesIt)
{
    FlowWorld world;
    OnboardingFlow flow(world.environment());
    flow.appear();
    EXPECT_FALSE(world.storedStep().has_value()) << "the first step is stored only once the flow moves on";
    walk(world, flow, DeviceRole::personal, true);

    // Ten steps are shown, hence ten views. Each "opened" event comes just before the view of its
    // own step.
    const QStringList expected{
        "onboard_started", "onboard_step_viewed", // welcome
        "onboard_step_viewed", "onboard_step_viewed", "onboard_step_viewed", "onboard_step_viewed",
        "onboard_step_viewed", // role, questionnaire, loading, report, good news
        "onboard_third_screentime_opened", "onboard_step_viewed", "onboard_fourth_notification_opened",
        "onboard_step_viewed", "onboard_step_viewed", "onboard_step_viewed", // notification, Safe Internet, VPN
        "onboard_completed"};
    EXPECT_EQ(world.onboardingEvents(), expected);
    const auto completed = world.events("onboard_completed");
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].properties.value("step_name"), "vpn_tor_block");
    // Not a count of the steps shown, which is ten in this run.
    EXPECT_EQ(completed[0].properties.value("step_index"), 15);
    EXPECT_EQ(world.events("onboard_step_viewed").first().properties.value("step_name"), "welcome_language");
    EXPECT_FALSE(world.funnel->isActive());
    // With the run's id gone from the defaults, the next recorder has no unfinished run to report.
    EXPECT_FALSE(world.platform->standardDefaults().value(OnboardingAnalytics::runIdKey).isValid());

    // The closed run sends no backgrounding, and the next showing reports nothing abandoned.
    world.funnel->handleBackground();
    world.startFunnel();
    world.funnel->start();
    // The slice starts right after the events checked above, so anything sent by
    // handleBackground() would appear here ahead of "onboard_started".
    EXPECT_EQ(world.onboardingEvents().mid(expected.size()), QStringList{"onboard_started"});
}

TEST(OnboardingFlow, ARestartReportsTheUnfinishedRunAsAbandoned)
{
    for (const bool backgrounded : {true, false}) {
        SCOPED_TRACE(backgrounded);
        FlowWorld world;
        QString firstRun;
        {
            // The inner block ends the flow before startFunnel() destroys the recorder it points
            // to.
            OnboardingFlow flow(world.environment());
            flow.appear();
            // Read after appear(), which starts the run, and before the recorder is replaced.
            firstRun = world.funnel->runID();
            flow.stepAfterWelcome();
            if (backgrounded)
                world.funnel->handleBackground();
        }
        // Only the recorded events are cleared. The defaults stay, and from them the next recorder
        // learns the old run's id, last step and way of ending.
        world.platform->analytics().clear();
        world.startFunnel();
        OnboardingFlow again(world.environment());
        EXPECT_EQ(again.step(), OnboardingStep::deviceRole);
        again.appear();
        const auto events = world.platform->analytics().events();
        // Stops this test before the indexing below could run past the end of the list.
        ASSERT_GE(events.size(), 3);
        EXPECT_EQ(events[0].name, "onboard_abandoned");
        EXPECT_EQ(events[0].properties.value("exit_type"), backgrounded ? "backgrounded" : "killed");
        EXPECT_EQ(events[0].properties.value("last_step"), "device_role");
        EXPECT_EQ(events[0].properties.value("onboarding_run_id"), firstRun);
        EXPECT_EQ(events[1].name, "onboard_started");
        EXPECT_NE(events[1].properties.value("onboarding_run_id"), firstRun);
        EXPECT_EQ(events[2].name, "onboard_step_viewed");
        EXPECT_EQ(events[2].properties.value("step_name"), "device_role");
    }
}

// On a signed-in organisation's Mac the Accessibility step is shown straight after the welcome step;
// finished without the permission, it is given again: the same step, nothing stored, nothing reported.
TEST(OnboardingFlow, SettingTheStepOnScreenStoresNothing)
{
    FlowWorld world;
    world.role = DeviceRole::fleet;
    world.signedIn = true;
    OnboardingFlow flow(world.environment());
    QSignalSpy changed(&flow, &OnboardingFlow::stepChanged);
    flow.appear();
    flow.stepAfterWelcome();
    ASSERT_EQ(flow.step(), OnboardingStep::screenTime);
    EXPECT_EQ(world.storedStep(), "screen_time");
    // Removed by hand so that a repeated write would show: if the flow stored the same step again,
    // the key would be back.
    world.platform->standardDefaults().remove(OnboardingFlow::stepKey);
    const qsizetype viewed = world.events("onboard_step_viewed").size();

    flow.stepFinished("screen_time");
    world.settle();
    EXPECT_EQ(flow.step(), OnboardingStep::screenTime);
    // The single change is the move from the welcome step; giving the same step again emits
    // nothing.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(world.storedStep().has_value());
    EXPECT_EQ(world.events("onboard_step_viewed").size(), viewed);
    EXPECT_EQ(world.events("onboard_third_screentime_opened").size(), 1);
}

// Completions arriving twice, while the flow waits for the notification settings or from a view on its
// way out, move the flow once: no step is skipped and the run completes once.
TEST(OnboardingFlow, DoubleCompletionsAdvanceOnce)
{
    FlowWorld world;
    // With this permission given, the good-news step leads directly to the notification step,
    // where the held answers matter.
    world.setAccessibility(true);
    world.holdSettings = true;
    world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("daily_average"));
    OnboardingFlow flow(world.environment());
    QSignalSpy finished(&flow, &OnboardingFlow::finished);
    flow.appear();
    flow.screenTimeAnswered("underThree", "over60");
    flow.screenTimeAnswered("moreThanNine", "under25"); // from the questionnaire on its way out
    EXPECT_EQ(flow.step(), OnboardingStep::loadingReport);
    // The first answer stands, because by the second call the questionnaire is no longer the step
    // on screen.
    EXPECT_EQ(flow.screenTime(), "underThree");
    flow.loadingFinished();
    flow.reportContinued();
    ASSERT_EQ(flow.step(), OnboardingStep::goodNews);

    flow.stepFinished("good_news");
    flow.stepFinished("good_news");
    // Set at once by the first call, before the queued advance runs; this is what makes the second
    // call harmless.
    EXPECT_TRUE(flow.advancing());
    world.settle();
    // One held read means one advance, although the step was finished twice.
    EXPECT_EQ(world.held.size(), 1u);
    world.answerHeld(NotificationAuthorization::notDetermined);
    EXPECT_EQ(flow.step(), OnboardingStep::notification);
    flow.stepFinished("good_news"); // a late click on the good-news view
    EXPECT_EQ(flow.step(), OnboardingStep::notification);
    EXPECT_TRUE(world.held.empty());

    flow.stepFinished("notification");
    flow.stepFinished("notification");
    world.settle();
    EXPECT_EQ(world.held.size(), 1u);
    // The settings are read again on leaving the notification step, so there is a second answer to
    // give before the flow moves.
    world.answerHeld(NotificationAuthorization::authorized);
    EXPECT_EQ(flow.step(), OnboardingStep::safeInternet);

    flow.safeInternetFinished(false);
    flow.safeInternetFinished(true);
    world.settle();
    // As with the questionnaire, the first answer wins: the later true is dropped while the
    // advance is pending.
    EXPECT_FALSE(flow.safeInternetOn());
    // With Safe Internet off, a personal run has no step left, so this third answer finishes it.
    world.answerHeld(NotificationAuthorization::authorized);
    EXPECT_TRUE(world.held.empty());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(world.events("onboard_completed").size(), 1);
    EXPECT_EQ(world.events("onboard_fourth_notification_opened").size(), 1);
    // Calls that arrive after the end change nothing: no second finished signal and no second
    // refresh.
    flow.safeInternetFinished(false);
    flow.stepFinished("vpn_tor_block");
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(world.refreshes, 1);
}

// Without an environment the flow stays on the welcome step and stores nothing.
TEST(OnboardingFlow, WithoutAnEnvironmentNothingMoves)
{
    // The shared environment is static and could still be set by another test; the
    // default-constructed flow below depends on it being empty.
    OnboardingFlow::setSharedEnvironment(std::nullopt);
    OnboardingFlow flow;
    flow.appear();
    flow.stepAfterWelcome();
    EXPECT_EQ(flow.step(), OnboardingStep::welcomeLanguage);
    EXPECT_EQ(OnboardingFlow::live(), &flow);
}

// A role the step may not set (the guard says no) or cannot store (the Keychain refused) leaves the flow
// on the role step, with the stored role, nothing stored under "onboardingStep" and no advance; allowed
// and stored, the flow goes on as usual.
TEST(OnboardingFlow, ARoleThatIsRefusedOrNotStoredKeepsTheRoleStep)
{
    // guardAllows counts only where guard is true, and writable only once the guard, if there is
    // one, has agreed.
    struct Case {
        const char* name;
        DeviceRole before;
        const char* chosen;
        bool guard;
        bool guardAllows;
        bool writable;
        OnboardingStep next;
    };
    const Case cases[] = {
        {"child to personal, Keychain refused", DeviceRole::familyChild, "personal", false, true, false,
         OnboardingStep::deviceRole},
        {"personal to fleet, Keychain refused", DeviceRole::personal, "fleet", false, true, false,
         OnboardingStep::deviceRole},
        {"child to personal, guard says no", DeviceRole::familyChild, "personal", true, false, true,
         OnboardingStep::deviceRole},
        {"fleet to child, guard says no", DeviceRole::fleet, "family_child", true, false, true,
         OnboardingStep::deviceRole},
        {"child to personal, guard allows", DeviceRole::familyChild, "personal", true, true, true,
         OnboardingStep::dailyAverage},
        {"personal to child, no guard", DeviceRole::personal, "family_child", false, true, true,
         OnboardingStep::screenTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        world.role = c.before;
        world.roleWritable = c.writable;
        // Set ahead of environment(), which looks at it just once.
        world.roleGuard = c.guard;
        world.guardAllows = c.guardAllows;
        world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("device_role"));
        OnboardingFlow flow(world.environment());
        flow.appear();
        ASSERT_EQ(flow.step(), OnboardingStep::deviceRole);
        const bool taken = flow.roleChosen(c.chosen);
        // Checked before the queued turn runs. Going on to the questionnaire leaves no advance
        // pending, while the child's path to the Accessibility step waits for one.
        EXPECT_EQ(flow.advancing(), c.next == OnboardingStep::screenTime);
        world.settle();
        EXPECT_EQ(flow.step(), c.next);
        EXPECT_FALSE(flow.advancing());
        const bool refused = c.next == OnboardingStep::deviceRole;
        EXPECT_EQ(taken, !refused);
        // For "fleet to child, guard says no" the role stays fleet even though the write would
        // have succeeded. The names in the table must be valid raw values, since the converted
        // role is dereferenced unchecked.
        EXPECT_EQ(world.role, refused ? c.before : *deviceRoleFromRawValue(c.chosen));
        EXPECT_EQ(world.storedStep(), refused ? "device_role" : onboarding_step::rawValue(c.next));
        if (c.guard) {
            // Exactly one entry: the guard is asked once per choice, with the new role and not the
            // stored one.
            EXPECT_EQ(world.guardAsked, QList<DeviceRole>{*deviceRoleFromRawValue(c.chosen)});
        }
        if (refused) {
            EXPECT_TRUE(world.events("onboard_third_screentime_opened").isEmpty());
        }
    }
}

// With both permissions settled, finishing the good-news step passes over the Accessibility and the
// notification steps in one advance: their "opened" events go out in that order, then the Safe Internet
// step is shown.
TEST(OnboardingFlow, PassingOverBothPermissionsReportsThirdThenFourth)
{
    FlowWorld world;
    world.setAccessibility(true);
    world.notifications = NotificationAuthorization::denied;
    world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("daily_average"));
    OnboardingFlow flow(world.environment());
    flow.appear();
    flow.screenTimeAnswered("moreThanNine", "under25");
    flow.loadingFinished();
    flow.reportContinued();
    ASSERT_EQ(flow.step(), OnboardingStep::goodNews);
    // Clears the events of the earlier steps, so the list below holds just what this one advance
    // sends.
    world.platform->analytics().clear();

    flow.stepFinished("good_news");
    world.settle();
    EXPECT_EQ(flow.step(), OnboardingStep::safeInternet);
    // Steps passed over send their "opened" event but no view; the single view belongs to the step
    // that is really shown.
    EXPECT_EQ(world.onboardingEvents(), (QStringList{"onboard_third_screentime_opened",
                                                     "onboard_fourth_notification_opened", "onboard_step_viewed"}));
    EXPECT_EQ(world.events("onboard_step_viewed").first().properties.value("step_name"), "safe_internet");
    // Steps passed over are logged like the one shown.
    EXPECT_EQ(flow.loggedSteps(), (QSet<OnboardingStep>{OnboardingStep::screenTime, OnboardingStep::notification,
                                                        OnboardingStep::safeInternet}));
}
