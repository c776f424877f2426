/*
 * Loads the first-run screens as QML scenes over simulated platform services, checks what their
 * models and the flow report, and saves pictures along the way. A ScreensWorld installs shared
 * environments whose callbacks read its own fields, so a test steers a scene by changing the role,
 * the notification status or the simulated accessibility trust. The world is built before the
 * KitScene, so the models find their environments, and outlives it, because the callbacks capture
 * the world. Some tests show one step's view and call its model; others load the host view and
 * follow the flow from step to step. Changes that land later are awaited with eventually().
 */
#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "onboarding/DeviceRoleChooserModel.h"
#include "onboarding/IntroStepEnvironment.h"
#include "onboarding/NotificationPermissionModel.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingServices.h"
#include "onboarding/ScreenTimePermissionModel.h"
#include "onboarding/VpnTorBlockModel.h"
#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "ui-kit/KitLooks.h"

#include "support/AnimationClock.h"
#include "support/Eventually.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

using platform::NotificationAuthorization;

namespace {

// The first-run models' environments over a test platform, with the desktop's notification answers held.
struct ScreensWorld {
    // Installs the environments in dependency order: the manager and the funnel are created first,
    // because the environments below take raw pointers to them.
    explicit ScreensWorld(const QString& look)
    {
        // A look is either "dark" or a language code. "dark" becomes English with the dark
        // appearance saved, while "ar" is passed on as the language itself and leaves the
        // appearance alone.
        kit.language->setSelectedLanguage(look == "dark" ? QStringLiteral("en") : look);
        if (look == "dark")
            kit.appearance.save(AppAppearance::dark);
        // Shares the platform's clock, so a test that advances that clock also drives the
        // manager's polling without real waiting.
        manager = std::make_unique<AccessibilityPermissionManager>(platform->simulatedAccessibility(), platform->standardDefaults(),
                                                                   platform->defaultCenter(), platform.clock());
        funnel = std::make_unique<OnboardingAnalytics>(
            platform->standardDefaults(), platform->defaultCenter(), analytics,
            OnboardingAnalytics::Context{onboarding_step::allRawValues(), QStringLiteral("en"), QStringLiteral("4.2"), {}});

        NotificationPermissionModel::Environment notification;
        notification.clock = &platform.clock();
        // Answers inside the call with whatever `status` holds at that moment. A test therefore
        // sets `status` first and then refreshes the model or builds the scene.
        notification.readStatus = [this](std::function<void(NotificationAuthorization)> answer) { answer(status); };
        // Keeps the answer callback instead of calling it, so a request stays pending and the
        // waiting state can be looked at for as long as a test needs.
        notification.requestAuthorization = [this](std::function<void(bool)> answer) { requests.push_back(std::move(answer)); };
        NotificationPermissionModel::setSharedEnvironment(notification);

        ScreenTimePermissionModel::Environment screenTime;
        screenTime.manager = manager.get();
        screenTime.isTrusted = [this] { return platform->simulatedAccessibility().isProcessTrusted(); };
        screenTime.role = [this] { return role; };
        // The context is stored as a QPointer, which turns null when the object is destroyed;
        // changeRole() relies on that to skip listeners whose model has gone.
        screenTime.onRoleChange = [this](QObject* context, std::function<void()> changed) {
            roleListeners.push_back({context, std::move(changed)});
        };
        ScreenTimePermissionModel::setSharedEnvironment(screenTime);

        // The choice is reported to a callback that does nothing, so the VPN and Tor step can be
        // finished without any blocking being set up.
        VpnTorBlockModel::setSharedEnvironment(VpnTorBlockModel::Environment{[](const QString&, bool) {}});

        OnboardingFlow::Environment flow;
        flow.standardDefaults = &platform->standardDefaults();
        flow.funnel = funnel.get();
        flow.analytics = &analytics;
        flow.role = [this] { return role; };
        // Stands in for storing the role. With `roleWritable` false it returns false and leaves
        // `role` as it was; on success it assigns `role` directly, without calling the listeners
        // that changeRole() calls.
        flow.setRole = [this](DeviceRole chosen) {
            if (!roleWritable)
                return false;
            role = chosen;
            return true;
        };
        flow.isSignedIn = [this] { return signedIn; };
        flow.notificationSettings = [this](std::function<void(NotificationAuthorization)> answer) { answer(status); };
        OnboardingFlow::setSharedEnvironment(flow);
    }
    // The destructor body runs before any member is destroyed, so the objects the environments
    // point to are still alive during the uninstall.
    ~ScreensWorld() { OnboardingServices::uninstall(); }

    // Declaration order matters: `analytics` is built from `platform`, and the funnel and manager
    // hold on to both. Members are destroyed in reverse, so the manager and funnel go before the
    // things they use.
    KitTestEnvironment kit;
    TestPlatform platform;
    AnalyticsManager analytics{platform->analytics()};
    std::unique_ptr<OnboardingAnalytics> funnel;
    std::unique_ptr<AccessibilityPermissionManager> manager;
    DeviceRole role = DeviceRole::personal;
    // Changes `role` and tells the models that listen and still exist.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> roleListeners;
    // Assigns the role before calling the listeners, because they read it back through the
    // environment's role callback. Assigning `role` directly is enough before a scene exists; a
    // view already on screen needs this method.
    void changeRole(DeviceRole changed)
    {
        role = changed;
        for (const auto& [context, listener] : roleListeners) {
            if (context)
                listener();
        }
    }
    bool signedIn = false;
    // Whether the role can be stored (the Keychain write).
    bool roleWritable = true;
    NotificationAuthorization status = NotificationAuthorization::notDetermined;
    std::vector<std::function<void(bool)>> requests;

    // Repeated events are kept as repeated names, which lets a test use count() to prove that
    // something was reported exactly once.
    QStringList eventNames()
    {
        QStringList names;
        for (const auto& event : platform->analytics().events())
            names << event.name;
        return names;
    }
};

// Puts the view's QML inside a language wrapper in an 800 by 700 window. The width matters to the
// transition test, where a view enters from 800 or -800.
QByteArray sceneWith(const QByteArray& view)
{
    return R"(import VeskRuzav.Onboarding
Window {
    width: 800; height: 700; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        )" + view + R"(
    }
}
)";
}

// Gives nullptr both when no item has that name and when its `model` property does not hold a
// Model, so callers assert the result before using it.
template <typename Model>
Model* modelOfView(KitScene& scene, const char* view)
{
    QQuickItem* item = scene.find(view);
    return item ? item->property("model").value<Model*>() : nullptr;
}

} // namespace

// Covers the optional form of the step, which offers "Not now", and the form with `requiresSetup`,
// which hides it, for each look.
TEST(OnboardingScreens, NotificationStepInItsStates)
{
    // Created before the worlds and scenes and read after the loops, so it also sees warnings
    // raised while a scene is torn down at the end of an iteration.
    QmlWarningGuard guard;
    for (const QString look : looks) {
        for (const bool requiresSetup : {false, true}) {
            SCOPED_TRACE((look + (requiresSetup ? " setup" : "")).toStdString());
            ScreensWorld world(look);
            KitScene scene(sceneWith(QByteArray("NotificationPermissionView { anchors.fill: parent; requiresSetup: ")
                                     + (requiresSetup ? "true" : "false") + " }"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            auto* model = modelOfView<NotificationPermissionModel>(scene, "notificationPermissionView");
            ASSERT_TRUE(model);
            // Keeps the picture names apart: in Arabic the suffix is "-setup-ar" with setup
            // required and "-ar" without.
            const QString suffix = QStringLiteral("%1%2").arg(requiresSetup ? "-setup-" : "-").arg(look);
            EXPECT_EQ(scene.find("notificationNotNowButton")->isVisible(), !requiresSetup);
            // The request is made only in the optional form. Its answer is held by the world, so
            // the waiting row stays up after primary() and can be checked and saved.
            if (!requiresSetup) {
                saveScreen(scene.root.get(), "onboarding-notification-undetermined" + suffix);
                model->primary();
                EXPECT_TRUE(scene.find("notificationWaitingRow")->isVisible());
                saveScreen(scene.root.get(), "onboarding-notification-requested" + suffix);
            }
            // Changing the field alone does not reach the model; refresh() reads the status again
            // and the primary button then offers the settings.
            world.status = NotificationAuthorization::denied;
            model->refresh();
            EXPECT_EQ(scene.find("notificationPrimaryButton")->property("title").toString(),
                      look == "ar" ? QString::fromUtf8("افتح إعدادات الإشعارات") : QStringLiteral("Open Notification Settings"));
            saveScreen(scene.root.get(), "onboarding-notification-denied" + suffix);
            // No desktop settings to open: the step says where to turn notifications on.
            EXPECT_FALSE(scene.find("notificationSettingsMissing")->isVisible());
            // The same method that asked for permission earlier now tries to open the settings,
            // because the status is denied. The environment was given nothing to open them with,
            // so the fallback text appears.
            model->primary();
            EXPECT_TRUE(scene.find("notificationSettingsMissing")->isVisible());
            if (requiresSetup)
                saveScreen(scene.root.get(), "onboarding-notification-settings-missing" + suffix);
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Takes the Accessibility step through its three states, untouched, waiting and granted, for a
// personal and a fleet role, since the role affects what the step says.
TEST(OnboardingScreens, AccessibilityStepWaitingAndGranted)
{
    QmlWarningGuard guard;
    for (const QString look : looks) {
        for (const DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
            SCOPED_TRACE((look + deviceRoleRawValue(role)).toStdString());
            ScreensWorld world(look);
            world.role = role;
            // Trust is withdrawn in the simulated system and in the manager's own record before
            // the scene is built, so the step cannot start out as granted.
            world.platform->simulatedAccessibility().setTrusted(false);
            world.manager->setPermission(false);
            KitScene scene(sceneWith("ScreenTimePermissionView { anchors.fill: parent }"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            auto* model = modelOfView<ScreenTimePermissionModel>(scene, "screenTimePermissionView");
            ASSERT_TRUE(model);
            const QString suffix = QStringLiteral("-%1-%2").arg(deviceRoleRawValue(role), look);
            saveScreen(scene.root.get(), "onboarding-accessibility" + suffix);
            // Asking for access switches the step to waiting, where the button to show the steps
            // again takes the place of the grant button.
            model->requestAccess();
            EXPECT_TRUE(scene.find("showStepsAgainButton")->isVisible());
            EXPECT_FALSE(scene.find("grantAccessibilityButton")->isVisible());
            saveScreen(scene.root.get(), "onboarding-accessibility-waiting" + suffix);
            // Nothing tells the model about the new trust directly. Advancing the shared clock by
            // one second lets the poll run and find it.
            world.platform->simulatedAccessibility().setTrusted(true);
            world.platform.clock().advance(std::chrono::seconds(1));
            EXPECT_TRUE(model->hasPermission());
            saveScreen(scene.root.get(), "onboarding-accessibility-granted" + suffix);
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Saves the step as it first appears, switches to the allowing choice with a real click, and then
// continues to the end.
TEST(OnboardingScreens, VpnTorStepWithEitherChoice)
{
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        ScreensWorld world(look);
        KitScene scene(sceneWith("VpnTorBlockOnboardingView { anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* model = modelOfView<VpnTorBlockModel>(scene, "vpnTorBlockOnboardingView");
        ASSERT_TRUE(model);
        saveScreen(scene.root.get(), "onboarding-vpn-block-" + look);
        scene.click(scene.find("allowChoice"));
        EXPECT_FALSE(model->blocks());
        saveScreen(scene.root.get(), "onboarding-vpn-allow-" + look);
        // The model is asked whether it finished only after the second click, so the test fixes
        // the final state and not which click brought it about.
        scene.click(scene.find("vpnContinueButton"));
        scene.click(scene.find("vpnContinueButton"));
        EXPECT_TRUE(model->isFinished());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The host shows the welcome step at once, then each step the flow moves to, entering from the trailing
// edge; a step's report reaches the flow.
TEST(OnboardingScreens, TheHostShowsTheFlowsStepsWithTheirTransitions)
{
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        ScreensWorld world(look);
        // Both defaults are written before the scene is built, so the flow finds them when it
        // starts. With "good_news" stored, the run reopens at "daily_average", as checked below.
        world.platform->standardDefaults().set(OnboardingFlow::accessibilityKey, true);
        world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("good_news"));
        // Holds animations until the test advances them, which makes it possible to read the
        // entering view's position before it has moved.
        AnimationClock animations;
        KitScene scene(sceneWith("OnboardingView { anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* host = scene.find("onboardingView");
        auto* flow = host->property("flow").value<OnboardingFlow*>();
        ASSERT_TRUE(flow);
        EXPECT_EQ(host->property("shownStep").toString(), "daily_average");
        EXPECT_TRUE(scene.find("screenTimeAndAgeView"));

        // Walks the flow from the daily average through the loading and report steps to
        // "good_news" and past it. The calls follow the order of the steps, as each one completes
        // the step then current.
        flow->screenTimeAnswered("threeToSix", "age40to60");
        flow->loadingFinished();
        flow->reportContinued();
        flow->stepFinished("good_news");
        ASSERT_TRUE(eventually([&] { return host->property("shownStep").toString() == "notification"; }));
        QQuickItem* view = scene.find("notificationPermissionView");
        ASSERT_TRUE(view);
        const qreal start = view->x();
        // Arabic runs right to left, so its trailing edge is on the left and the view starts at
        // -800, one window width away. The other looks start at 800.
        EXPECT_EQ(start, look == "ar" ? -800 : 800) << "enters from the trailing edge";
        // Advances by the host's own duration, so the view must have arrived at 0 even if that
        // duration is changed in the QML.
        animations.advance(std::chrono::milliseconds(host->property("transitionDuration").toInt()));
        EXPECT_EQ(view->x(), 0);
        saveScreen(scene.root.get(), "onboarding-host-notification-" + look);

        // Called on the view's model and not on the flow, to prove that the host passes a step's
        // outcome on to the flow.
        view->property("model").value<NotificationPermissionModel*>()->notNow();
        ASSERT_TRUE(eventually([&] { return flow->step() == OnboardingStep::safeInternet; }));
        EXPECT_EQ(host->property("shownStep").toString(), "safe_internet");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A step that finishes while its view is being made (the permission already given, the notification
// authorisation found on the first read) moves the flow on once the view is in place: the next step's view
// replaces it, the finished one is destroyed (its watch and poll with it) and one view is left.
TEST(OnboardingScreens, AStepThatFinishesAsItAppearsGivesWayToTheNext)
{
    // One way for a step to be finished already when its view is made, with the view that should
    // vanish and the step that should replace it.
    struct Case {
        const char* name;
        const char* stored;     // the step stored by an earlier launch, or none
        bool managedSignedIn;   // a signed-in organisation's Mac, leaving the welcome step
        NotificationAuthorization notifications;
        const char* gone;       // the view that finished as it appeared
        const char* next;       // the step then shown
        const char* nextView;
    };
    // In the second row, for instance, the stored step is "notification" and the status is already
    // authorised. The first read answers at once, the notification view finishes while being made,
    // and "safe_internet" must be the step left on screen.
    const Case cases[] = {
        {"resumed on the Accessibility step, trusted", "screen_time", false, NotificationAuthorization::notDetermined,
         "screenTimePermissionView", "notification", "notificationPermissionView"},
        {"resumed on the notification step, authorised", "notification", false, NotificationAuthorization::authorized,
         "notificationPermissionView", "safe_internet", "safeInternetOnboardingView"},
        {"signed-in organisation, trusted", nullptr, true, NotificationAuthorization::notDetermined,
         "screenTimePermissionView", "notification", "notificationPermissionView"},
    };
    QmlWarningGuard guard;
    for (const Case& c : cases) {
        for (const QString look : looks) {
            SCOPED_TRACE(std::string(c.name) + " / " + look.toStdString());
            ScreensWorld world(look);
            world.platform->simulatedAccessibility().setTrusted(true);
            // Makes the manager take in the new trust now, so the Accessibility step finds the
            // permission given as it appears and not at a later poll.
            world.manager->recheck();
            world.status = c.notifications;
            if (c.stored)
                world.platform->standardDefaults().set(OnboardingFlow::stepKey, QString::fromLatin1(c.stored));
            if (c.managedSignedIn) {
                world.role = DeviceRole::fleet;
                world.signedIn = true;
            }
            KitScene scene(sceneWith("OnboardingView { anchors.fill: parent }"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            QQuickItem* host = scene.find("onboardingView");
            auto* flow = host->property("flow").value<OnboardingFlow*>();
            ASSERT_TRUE(flow);
            // The managed case has no stored step and starts on the welcome step, so it has to be
            // moved on by hand. The resumed cases need no push.
            if (c.managedSignedIn)
                flow->stepAfterWelcome();

            QQuickItem* stage = scene.find("onboardingStage");
            ASSERT_TRUE(stage);
            // Waits for all three conditions together: the step name can change while the old view
            // is still on the stage, so the name alone would not show that the finished view was
            // removed.
            ASSERT_TRUE(eventually([&] {
                return host->property("shownStep").toString() == c.next && stage->childItems().size() == 1
                    && !scene.find(c.gone);
            })) << host->property("shownStep").toString().toStdString() << ", views: " << stage->childItems().size();
            EXPECT_EQ(flow->stepRawValue(), c.next);
            auto* current = host->property("currentView").value<QQuickItem*>();
            ASSERT_TRUE(current);
            EXPECT_EQ(current->objectName(), c.nextView);
            // The one remaining child must be the view the host calls current; otherwise the host
            // could be pointing at one view while showing another.
            EXPECT_EQ(stage->childItems().first(), current);
            EXPECT_EQ(world.manager->watchers(), 0) << "the finished Accessibility step no longer watches";
            // No AnimationClock is used in this test, so the transition runs in real time and the
            // picture has to wait until the view has settled.
            ASSERT_TRUE(eventually([&] { return current->x() == 0; }));
            saveScreen(scene.root.get(), QStringLiteral("onboarding-host-finished-at-once-%1-%2")
                                             .arg(QString::fromLatin1(c.next), look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A signed-in organisation's Mac goes from the welcome step straight to the Accessibility step; the user
// grants the permission while it is shown, the poll finds it, and the flow moves on to the next step.
TEST(OnboardingScreens, AManagedMacMovesOnOnceAccessibilityIsGranted)
{
    QmlWarningGuard guard;
    // Both roles count as managed here and must take the same path, so the language is fixed and
    // only the role varies.
    for (const DeviceRole role : {DeviceRole::fleet, DeviceRole::familyChild}) {
        SCOPED_TRACE(deviceRoleRawValue(role).toStdString());
        ScreensWorld world(QStringLiteral("en"));
        world.role = role;
        world.signedIn = true;
        KitScene scene(sceneWith("OnboardingView { anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* host = scene.find("onboardingView");
        auto* flow = host->property("flow").value<OnboardingFlow*>();
        ASSERT_TRUE(flow);
        flow->stepAfterWelcome();
        ASSERT_TRUE(eventually([&] { return host->property("shownStep").toString() == "screen_time"; }));
        // Delivers events that are already queued. A wrong move away from the Accessibility step
        // would happen here, before the next line checks that the flow is still on it.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(flow->step(), OnboardingStep::screenTime);

        world.platform->simulatedAccessibility().setTrusted(true); // switched on in the system's settings
        world.platform.clock().advance(std::chrono::seconds(1));
        ASSERT_TRUE(eventually([&] { return host->property("shownStep").toString() == "notification"; }))
            << host->property("shownStep").toString().toStdString();
        // The grant must also be stored, not just shown, because the flow reads this key when it
        // starts again.
        EXPECT_TRUE(world.platform->standardDefaults().boolValue(OnboardingFlow::accessibilityKey));
        // Counts the events that report the Accessibility step as opened; exactly one means that
        // neither the wait nor the grant opened the step a second time.
        int opened = 0;
        for (const auto& event : world.platform->analytics().events())
            opened += event.name == "onboard_third_screentime_opened" ? 1 : 0;
        EXPECT_EQ(opened, 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The note about data follows the role while the step is shown and the interface language when it
// changes: only a personal Mac keeps everything, a child's shares with the parent, an organisation's
// with the organisation.
TEST(OnboardingScreens, TheAccessibilityDataNoteFollowsTheRoleAndTheLanguage)
{
    // A role with the label and body expected for it. The English texts double as translation ids,
    // so the same entry serves every language.
    struct Note {
        DeviceRole role;
        const char* label;
        const char* body;
    };
    // The order is part of the test. The world starts as personal, so beginning with the child
    // role makes the first entry a real change, and ending on personal checks the way back. The
    // fleet entry is also used by index further down.
    const Note notes[] = {
        {DeviceRole::familyChild, "Shared",
         "With your parent: which apps are used and for how long, the websites visited and the list of installed apps."},
        {DeviceRole::fleet, "Shared",
         "With your organisation: which apps are used and for how long, the websites visited and the list of installed apps."},
        {DeviceRole::personal, "Stays", "On this computer. Nothing is ever uploaded."},
    };
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        ScreensWorld world(look);
        KitScene scene(sceneWith("ScreenTimePermissionView { anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* scaffold = scene.find("screenTimeScaffold");
        ASSERT_TRUE(scaffold);
        // Reads the scaffold's notes afresh on every call. If there are fewer than three, value(2)
        // gives an empty map, so the comparison fails without reading out of range.
        const auto third = [&] { return scaffold->property("notes").toList().value(2).toMap(); };
        // Looks the text up when called, so after a language change the same id gives the text in
        // the new language.
        const auto translated = [&](const char* id) { return qtTrId(id); };
        for (const Note& note : notes) {
            SCOPED_TRACE(deviceRoleRawValue(note.role).toStdString());
            world.changeRole(note.role);
            EXPECT_EQ(third().value("label").toString(), translated(note.label));
            EXPECT_EQ(third().value("body").toString(), translated(note.body));
            // qtTrId() returns the id itself when it finds no translation, so the two comparisons
            // above would pass even with the Arabic text absent. This check rules that out.
            if (look == "ar") {
                EXPECT_NE(third().value("label").toString(), note.label) << "shown in Arabic";
            }
            if (note.role == DeviceRole::fleet)
                saveScreen(scene.root.get(), "onboarding-accessibility-fleet-" + look);
        }
        // The language changes while the step is shown: the note is drawn again in the new language.
        world.changeRole(DeviceRole::fleet);
        // Switches to the opposite side: Arabic goes to English, while English and dark go to
        // Arabic. Either way the text has to change.
        const QString other = look == "ar" ? QStringLiteral("en") : QStringLiteral("ar");
        world.kit.language->setSelectedLanguage(other);
        EXPECT_EQ(third().value("label").toString(), translated("Shared"));
        EXPECT_EQ(third().value("body").toString(), translated(notes[1].body));
        // True on both sides when the new language is English and false on both when it is Arabic,
        // so a note left in the old language fails either way.
        EXPECT_EQ(third().value("label").toString() == "Shared", other == "en");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A new interface language builds the window's content afresh: the first run shown again is the same run,
// not one abandoned and another started.
TEST(OnboardingScreens, ChangingTheLanguageOnTheWelcomeStepKeepsTheRun)
{
    QmlWarningGuard guard;
    ScreensWorld world("en");
    // Holds pointers into `world`, so it has to be cleared before the world is destroyed.
    IntroStepEnvironment::setShared(IntroStepEnvironment{&world.kit.defaults, world.kit.language.get(), world.funnel.get(),
                                                         &world.analytics, &world.platform.clock()});
    // A shared_ptr runs its deleter even for a null pointer, so this clears the environment on
    // leaving the test, including after a failed assertion. Declared between the world and the
    // scene, it runs after the scene is gone and before the world is.
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { IntroStepEnvironment::setShared(std::nullopt); });
    KitScene scene(sceneWith("OnboardingView { anchors.fill: parent }"));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    // Kept only to compare addresses. The language change replaces the flow, so this pointer must
    // not be dereferenced afterwards.
    const OnboardingFlow* first = OnboardingFlow::live();
    ASSERT_TRUE(first);
    const QString run = world.funnel->runID();
    // Two empty ids would be equal, so the later comparison of run ids proves something only if
    // this one is not empty.
    ASSERT_FALSE(run.isEmpty());

    // The content is built again at once, with a flow of its own.
    world.kit.language->setSelectedLanguage(QStringLiteral("ar"));
    OnboardingFlow* flow = OnboardingFlow::live();
    ASSERT_TRUE(flow);
    EXPECT_NE(flow, first);
    EXPECT_EQ(flow->step(), OnboardingStep::welcomeLanguage);
    EXPECT_EQ(world.funnel->runID(), run);
    EXPECT_FALSE(world.eventNames().contains("onboard_abandoned")) << world.eventNames().join(' ').toStdString();
    EXPECT_EQ(world.eventNames().count("onboard_started"), 1);
    // The welcome step was opened once, whatever its language.
    EXPECT_EQ(world.eventNames().count("onboard_first_language_opened"), 1);

    // Moves the new flow on to check that its events carry the old run's id too. Nobody is signed
    // in, so the step after the welcome is "device_role".
    flow->stepAfterWelcome();
    const auto events = world.platform->analytics().events();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().name, "onboard_step_viewed");
    EXPECT_EQ(events.last().properties.value("step_name"), "device_role");
    EXPECT_EQ(events.last().properties.value("onboarding_run_id"), run);
    // Rebuilds the content once more before the warnings are read, so that switching back is
    // checked for QML warnings as well.
    world.kit.language->setSelectedLanguage(QStringLiteral("en"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The flow may refuse the role the chooser reports (it could not be stored): the chooser stays usable and
// a later "Continue" reports again.
TEST(OnboardingScreens, TheRoleChooserCanReportAgainAfterTheFlowRefusedIt)
{
    QmlWarningGuard guard;
    ScreensWorld world("en");
    // A guard with fixed answers that reports the current role as personal, independent of the
    // world's own `role` field.
    const RoleChangeGuard anyRole(RoleChangeGuard::Sources{[] { return std::optional<DeviceRole>(DeviceRole::personal); },
                                                           [] { return false; }, [] { return true; }});
    DeviceRoleChooserModel::setSharedEnvironment(DeviceRoleChooserModel::Environment{anyRole, nullptr});
    world.platform->standardDefaults().set(OnboardingFlow::stepKey, QStringLiteral("device_role"));
    // Set before the chooser reports, so the first attempt to store the role fails.
    world.roleWritable = false;
    {
        KitScene scene(sceneWith("OnboardingView { anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* flow = scene.find("onboardingView")->property("flow").value<OnboardingFlow*>();
        auto* chooser = modelOfView<DeviceRoleChooserModel>(scene, "deviceRoleChooserView");
        ASSERT_TRUE(flow && chooser);

        // The refused store leaves both the step and the role unchanged, which is what keeps the
        // chooser on screen for another try.
        chooser->continueChoice();
        EXPECT_EQ(flow->step(), OnboardingStep::deviceRole);
        EXPECT_EQ(world.role, DeviceRole::personal);

        // The role is already personal, so a successful store would not show. Setting it to fleet
        // first means that the personal role read at the end must have been written by the second
        // report.
        world.role = DeviceRole::fleet;
        world.roleWritable = true;
        chooser->continueChoice();
        EXPECT_EQ(flow->step(), OnboardingStep::dailyAverage);
        EXPECT_EQ(world.role, DeviceRole::personal);
    }
    // Cleared after the inner block has ended, when the scene and its chooser model no longer
    // exist.
    DeviceRoleChooserModel::setSharedEnvironment(std::nullopt);
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
