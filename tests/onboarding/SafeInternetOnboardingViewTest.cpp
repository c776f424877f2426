/*
 * Shows the Safe Internet onboarding step in a real window and checks what is visible in each of
 * its states, then clicks through it once and looks its texts up in the catalogues. A step world
 * stands in for the settings manager, the sign-in and the clock, and reaches the screen's model
 * through a shared environment. That environment must be installed before the scene is built,
 * because the view creates the model itself. States are reached by calling the model and the
 * world, with a settle in between so that pending work finishes.
 */
#include "SafeInternetStepWorld.h"

#include "account/SignInFailure.h"
#include "backend/GraphQLError.h"

#include "support/Eventually.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"
#include "ui-kit/VideoPlayback.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace safe_internet_step;

namespace {

// Installs a step world's environment for the screen's model while it lives.
struct SharedStep {
    // Declare it after the world and before the scene: locals are destroyed in reverse, so the
    // scene goes first, then the environment, then the world.
    explicit SharedStep(StepWorld& w) { SafeInternetStepModel::setSharedEnvironment(w.environment()); }
    ~SharedStep() { SafeInternetStepModel::setSharedEnvironment(std::nullopt); }
};

// The window lists the value of each completion. It assigns a new array through concat, because
// pushing into a var property would not signal a change. The modal host is a sibling of the view,
// laid over it.
QByteArray stepScene(bool dark, bool requiresSetup)
{
    return QByteArray("import VeskRuzav.Onboarding\nWindow {\n    width: 900; height: 720; visible: true\n")
        + (dark ? "    property string colorScheme: \"dark\"\n" : "")
        + "    property bool managed: " + (requiresSetup ? "true" : "false") + "\n" + R"(
    property var completions: []
    AppLanguageModifier {
        anchors.fill: parent
        SafeInternetOnboardingView {
            anchors.fill: parent
            requiresSetup: managed
            onCompleted: function (on) { completions = completions.concat([on]) }
        }
    }
    MacModalHost { anchors.fill: parent }
}
)";
}

// The screen's model, found through the view.
SafeInternetStepModel* stepOf(KitScene& scene)
{
    QQuickItem* view = scene.find("safeInternetOnboardingView");
    return view ? qvariant_cast<SafeInternetStepModel*>(view->property("model")) : nullptr;
}

void settleScene()
{
    // Handling one event can post another, so a single pass could stop halfway.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

// False both for an item that does not exist and for one that is hidden, so a negative check does
// not tell the two apart.
bool shown(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item && item->isVisible();
}

} // namespace

// Every state of the step in English, Arabic and the dark look, without a QML warning: the showcase at
// the top and scrolled, the level card, the tutorial, the failure sheet, the congratulations, review mode
// on a personal Mac and a managed Mac with Safe Internet on.
TEST(SafeInternetOnboardingView, RendersEachStateInEveryLook)
{
    // An empty drive means the state is the one the screen opens in.
    struct Case {
        const char* name;
        bool managed;
        bool underReview;
        std::function<void(StepWorld&, KitScene&, SafeInternetStepModel&)> drive;
        std::function<void(KitScene&)> check;
    };
    const Case cases[] = {
        {"top", false, false, {},
         [](KitScene& s) {
             // A first visit offers setting up or signing in, with neither a continue nor a close
             // button.
             EXPECT_TRUE(shown(s, "safeInternetPrimary"));
             EXPECT_TRUE(shown(s, "safeInternetSignIn"));
             EXPECT_FALSE(shown(s, "safeInternetContinue"));
             EXPECT_FALSE(shown(s, "reviewClose"));
         }},
        {"scrolled", false, false,
         [](StepWorld&, KitScene& s, SafeInternetStepModel&) {
             // To the bottom of the showcase.
             QQuickItem* showcase = s.find("safeInternetShowcase");
             // The furthest scroll position is the content's height less the visible height: 1800
             // of content in a view of 700 gives 1100.
             showcase->setProperty("contentY", showcase->property("contentHeight").toReal() - showcase->height());
         },
         [](KitScene& s) { EXPECT_TRUE(shown(s, "showcaseGrid")); }},
        {"level", false, false, [](StepWorld&, KitScene&, SafeInternetStepModel& m) { m.setUp(); },
         [](KitScene& s) { EXPECT_TRUE(shown(s, "selectionTitle")); }},
        {"tutorial", false, false,
         [](StepWorld& w, KitScene&, SafeInternetStepModel& m) {
             // The order matters: setting up opens the level card, selecting a level saves it, and
             // settling lets the save finish, which opens the tutorial.
             m.setUp();
             m.selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
             w.settle();
         },
         [](KitScene& s) {
             EXPECT_TRUE(shown(s, "tutorialSteps"));
             EXPECT_FALSE(shown(s, "safeInternetContent"));
         }},
        {"failure", false, false,
         [](StepWorld& w, KitScene&, SafeInternetStepModel& m) {
             // Armed before the level is chosen, so that the save it starts is the one that fails.
             // The tutorial must then stay closed.
             w.manager.failNext(Operation::save, {"NEConfigurationErrorDomain", 1, "Permission denied"});
             m.setUp();
             m.selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
             w.settle();
         },
         [](KitScene& s) {
             EXPECT_TRUE(shown(s, "resultBottomSheet"));
             EXPECT_FALSE(shown(s, "tutorialSteps"));
         }},
        {"sign-in-failed", false, false,
         [](StepWorld& w, KitScene&, SafeInternetStepModel& m) {
             // The service's words, markup and all, are shown as they are.
             w.loginFailure = std::make_exception_ptr(
                 GraphQLError::graphQLError("<b>This account is suspended</b> until an administrator restores it."));
             m.signIn();
             // The sign-in stays pending until it is resolved here, and the failure set above
             // supplies the words on the sheet.
             w.login.resolve(false);
             w.settle();
         },
         [](KitScene& s) {
             EXPECT_TRUE(shown(s, "resultBottomSheet"));
             QQuickItem* subtitle = s.find("resultSubtitle");
             ASSERT_NE(subtitle, nullptr);
             EXPECT_EQ(subtitle->property("text").toString(),
                       "<b>This account is suspended</b> until an administrator restores it.");
             // The text property reads the same in any format, so only this check proves that the
             // tags are displayed and not interpreted.
             EXPECT_EQ(subtitle->property("textFormat").toInt(), int(Qt::PlainText));
         }},
        {"congrats", false, false,
         [](StepWorld& w, KitScene&, SafeInternetStepModel& m) {
             m.setUp();
             m.selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
             w.settle();
             // Plays the user switching the protection on in the system. The second that follows
             // runs on the test's clock, for whatever the step still has due before it
             // congratulates.
             w.userEnables(true);
             w.t.clock().advance(1s);
         },
         [](KitScene& s) {
             EXPECT_TRUE(shown(s, "congratsTitle"));
             EXPECT_FALSE(shown(s, "safeInternetPrimary"));
         }},
        {"review", false, true, {}, [](KitScene& s) { EXPECT_TRUE(shown(s, "reviewClose")); }},
        {"managed", true, true,
         [](StepWorld& w, KitScene&, SafeInternetStepModel& m) {
             m.setUp();
             m.selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
             w.settle();
             m.closeHowTo();
             w.userEnables(true);
         },
         [](KitScene& s) {
             // This row is under review as well, yet no close button may appear: a required setup
             // wins over review mode. With the protection on, continuing is the only button left
             // of the four.
             EXPECT_TRUE(shown(s, "safeInternetContinue"));
             EXPECT_FALSE(shown(s, "safeInternetSignIn"));
             EXPECT_FALSE(shown(s, "safeInternetPrimary"));
             EXPECT_FALSE(shown(s, "reviewClose"));
         }},
    };
    // Three looks and nine states make 27 scenes, each with a world of its own, so no state
    // depends on the one before.
    for (const char* look : {"en", "ar", "dark"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look) + " " + c.name);
            // Outlives the inner block, so warnings raised while the scene is torn down are
            // counted too.
            QmlWarningGuard guard;
            {
                StepWorld w(c.managed, false);
                w.underReview = c.underReview;
                // The clip plays in the showcase at the top only: the other states need no player.
                const bool video = QByteArray(c.name) == "top";
                VideoPlayback::setProbe([video] { return video; });
                SharedStep shared(w);
                KitTestEnvironment kit;
                const bool dark = QByteArray(look) == "dark";
                // "dark" is a look and not a language, so it is shown in English.
                kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
                if (dark)
                    kit.appearance.save(AppAppearance::dark);
                // The sheets' slides and the showcase's scroll run on the test's clock.
                AnimationClock animations;
                // Built last, once the probe, the environment, the language and the animation
                // clock are in place, as the view takes them up while it loads.
                KitScene scene(stepScene(dark, c.managed));
                ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
                SafeInternetStepModel* model = stepOf(scene);
                ASSERT_NE(model, nullptr);
                settleScene();
                // Calling an empty std::function would throw.
                if (c.drive)
                    c.drive(w, scene, *model);
                // Saved before the checks, so a state that fails them still leaves its picture.
                saveScreen(scene.root.get(), QStringLiteral("onboarding-safe-internet-%1-%2").arg(c.name, look), 400);
                c.check(scene);
            }
            // The probe is shared by the whole process and is put back for the tests that follow.
            VideoPlayback::setProbe({});
            EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
        }
    }
}

// Clicked through on screen: "Set up Safe Internet", a level in the card, the tutorial and its back
// button, then "Sign in to Continue" signing in and completing the step.
TEST(SafeInternetOnboardingView, ClickedThroughToTheSignIn)
{
    StepWorld w(false, false);
    SharedStep shared(w);
    KitTestEnvironment kit;
    VideoPlayback::setProbe([] { return false; });
    AnimationClock animations;
    KitScene scene(stepScene(false, false));
    // The probe matters only while the scene loads. Putting it back here, before the first
    // assertion, means that a failure further down cannot leave it set.
    VideoPlayback::setProbe({});
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    SafeInternetStepModel* model = stepOf(scene);
    ASSERT_NE(model, nullptr);
    settleScene();

    scene.click(scene.find("safeInternetPrimary"));
    ASSERT_TRUE(model->showProtectionSelectionSheet());
    QQuickItem* strong = nullptr;
    // The lambda stores the item as it looks for it, so the pointer is ready once the wait
    // succeeds. Null is ruled out before visibility is asked.
    ASSERT_TRUE(eventually([&] { return (strong = scene.find("option:Strong Protection")) && strong->isVisible(); }));
    // Lets the card finish sliding in. The click position below is computed from where the row is
    // now, and a row still moving would be missed.
    animations.advance(std::chrono::milliseconds(400));
    // The card's trailing end (its selection mark): the middle holds the information button.
    scene.click(strong->mapToScene(QPointF(strong->width() - 30, strong->height() / 2)));
    w.settle();
    // Choosing a level puts its preset in use at once, before the user has switched anything on.
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
    ASSERT_TRUE(model->showHowTo());
    QQuickItem* back = nullptr;
    ASSERT_TRUE(eventually([&] { return (back = scene.find("tutorialBack")) != nullptr; }));
    animations.advance(std::chrono::milliseconds(400));
    scene.click(back);
    EXPECT_FALSE(model->showHowTo());
    settleScene();

    // The level is saved but the protection was never switched on, so the main button offers to
    // finish the setup.
    EXPECT_EQ(model->primaryAction(), "finishSetup");
    scene.click(scene.find("safeInternetSignIn"));
    // The sign-in has started but not ended, and the step completes only after it is resolved
    // below.
    EXPECT_EQ(w.logins, 1);
    w.login.resolve(true);
    // One completion, carrying false: the user signed in without turning Safe Internet on.
    EXPECT_EQ(scene.root->property("completions").toList(), QVariantList{false});
}

// Every text the step shows is in the English and the Arabic catalogue.
TEST(SafeInternetOnboardingView, TextsAreInEnglishAndArabic)
{
    // "Safe " and "Protected from " end in a space that belongs to the key; without it the lookup
    // would be for another text.
    const QStringList keys = {
        "Set up Safe Internet", "Finish Setup", "Continue", "Sign in to Continue", "Okay",
        SafeInternetStepModel::loginFailedTitle, SafeInternetStepModel::loginFailedSubtitle,
        SafeInternetStepModel::saveFailedTitle, SafeInternetStepModel::saveFailedSubtitle, "Close", "Safe ", "Internet",
        "DNS-level protection for your entire device", "Protected from ", "6 Million+",
        "harmful sites blocked — completely FREE", "YOU CAN BLOCK", "Block Adult Content", "Block Ads",
        "Block Gambling", "Block Trackers", "Block Phishing", "Block Malware", "Islamic Safe Mode", "Safe Search",
        "I set it up on every computer at home in a few minutes. The whole family is covered now.",
        "Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.",
        "Safe Search and the Islamic safe mode give me peace of mind when my son is online.",
    };
    // Comparing with an empty list makes a failure print the very keys that lack a translation.
    EXPECT_EQ(missingEnglishOrArabic(keys + SignInFailure::texts()), QStringList());
}
