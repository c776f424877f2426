/*
 * Loads the uninstall protection step as a QML scene over a simulated protection world and checks
 * which items show, how often the step completes and whether its texts are translated. The tests
 * hand the scene no model: the manager and the clock reach it through the step model's shared
 * environment. The order is therefore fixed: prepare the world, make the manager, install the
 * environment, then load the scene.
 */
#include "onboarding/UninstallProtectionStepModel.h"

#include "protection/UninstallProtectionWorld.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace protection_screens;

namespace {

// Installs the step's environment over a protection world while it lives.
struct SharedUninstallStep {
    // Takes the manager's raw pointer at this moment, so makeManager() has to run first; a manager
    // made later would not reach the step.
    explicit SharedUninstallStep(ProtectionWorld& w)
    {
        UninstallProtectionStepModel::setSharedEnvironment(UninstallProtectionStepModel::Environment{w.manager.get(), w.clock});
    }
    // Both tests declare this after the world and before the scene, so the scene goes first, then
    // the environment is emptied, and only then does the manager it points at go.
    ~SharedUninstallStep() { UninstallProtectionStepModel::setSharedEnvironment(std::nullopt); }
};

QByteArray stepScene(bool dark)
{
    // The root counts the completed signals in a property, which the C++ side can read with
    // property() without connecting to the view. The colorScheme line is spliced in for the dark
    // look only; in the other looks the root does not declare that property at all.
    return QByteArray("import VeskRuzav.Onboarding\nWindow {\n    width: 900; height: 640; visible: true\n")
        + (dark ? "    property string colorScheme: \"dark\"\n" : "") + R"(
    property int completions: 0
    AppLanguageModifier {
        anchors.fill: parent
        UninstallProtectionPermissionView { anchors.fill: parent; onCompleted: completions += 1 }
    }
    MacModalHost { anchors.fill: parent }
}
)";
}

} // namespace

// The step waiting for "Turn On", waiting for the Login Items approval, showing a registration problem,
// and done (completing as it appears), in English, Arabic and the dark look, without a QML warning.
TEST(UninstallProtectionPermissionView, RendersEachStateInEveryLook)
{
    struct Case {
        const char* name;
        std::function<void(ProtectionWorld&)> setup;
        // Decides whether the agent registers: "done" and "problem" store the same armed state and
        // differ only here, Applications completing the step and Downloads giving the registration
        // error.
        const char* bundleFolder;
        const char* shown;  // the footer item that shows
        const char* hidden; // the one that does not
        int completions;
    };
    const Case cases[] = {
        {"waiting", {}, "Applications", "uninstallTurnOn", "uninstallApprove", 0},
        {"approval",
         [](ProtectionWorld& w) {
             w.store(State::armed);
             w.agentWaitsForApproval = true;
         },
         "Applications", "uninstallApprove", "uninstallTurnOn", 0},
        {"problem", [](ProtectionWorld& w) { w.store(State::armed); }, "Downloads", "uninstallError", "uninstallApprove", 0},
        // "Allow Start at Login" clicked on a desktop whose start-at-login settings cannot be opened.
        {"nosettings",
         [](ProtectionWorld& w) {
             w.store(State::armed);
             w.agentWaitsForApproval = true;
             w.platform->recordingDesktopSettingsOpener().setRefusing(true);
         },
         "Applications", "uninstallSettingsMissing", "uninstallTurnOn", 0},
        {"done", [](ProtectionWorld& w) { w.store(State::armed); }, "Applications", "uninstallTurnOn", "uninstallError", 1},
    };
    // Three looks times five cases make fifteen scenes. "dark" is not a language code, so it is
    // turned into English plus the dark appearance further down.
    for (const char* look : {"en", "ar", "dark"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look) + " " + c.name);
            // Stands outside the inner block so that it still listens while the scene and the
            // world are torn down; a QML warning raised during destruction fails the case too.
            QmlWarningGuard guard;
            {
                ProtectionWorld w(QString::fromLatin1(c.bundleFolder));
                if (c.setup)
                    c.setup(w);
                // Comes after the setup so that the manager starts from the stored state and the
                // agent's prepared behaviour.
                w.makeManager();
                SharedUninstallStep shared(w);
                KitTestEnvironment kit;
                const bool dark = QByteArray(look) == "dark";
                kit.language->setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
                if (dark)
                    kit.appearance.save(AppAppearance::dark);
                KitScene scene(stepScene(dark));
                ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
                const bool noSettings = QByteArray(c.name) == "nosettings";
                // Holds in "nosettings" as well: the refusal to open the settings only becomes
                // known through the click that follows.
                EXPECT_FALSE(scene.find("uninstallSettingsMissing")->isVisible());
                if (noSettings)
                    scene.click(scene.find("uninstallApprove"));
                QQuickItem* shown = scene.find(c.shown);
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(shown->isVisible());
                QQuickItem* hidden = scene.find(c.hidden);
                ASSERT_NE(hidden, nullptr);
                EXPECT_FALSE(hidden->isVisible());
                if (QByteArray(c.name) == "approval")
                    EXPECT_TRUE(scene.find("uninstallWaiting")->isVisible());
                // Only "done" expects 1, and it gets there without a click, because a step that is
                // already done completes as it appears.
                EXPECT_EQ(scene.root->property("completions").toInt(), c.completions);
                if (QByteArray(look) == "en") {
                    EXPECT_EQ(scene.find("permissionTitle")->property("text").toString(), "Uninstall Protection");
                }
                saveScreen(scene.root.get(), QStringLiteral("onboarding-uninstall-%1-%2").arg(c.name, look));
            }
            EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
        }
    }
}

// "Turn On" clicked on the screen arms protection and completes the step once; the screen going away
// stops the poll.
TEST(UninstallProtectionPermissionView, TurnOnClickedCompletes)
{
    // With no setup protection starts off, so the step is not done when it appears and has to
    // poll.
    ProtectionWorld w;
    w.makeManager();
    SharedUninstallStep shared(w);
    KitTestEnvironment kit;
    KitScene scene(stepScene(false));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* view = scene.find("uninstallProtectionPermissionView");
    ASSERT_NE(view, nullptr);
    auto* model = qvariant_cast<UninstallProtectionStepModel*>(view->property("model"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isPolling());
    scene.click(scene.find("uninstallTurnOn"));
    EXPECT_EQ(w.manager->stateKind(), State::armed);
    // Read straight after the click with the clock never advanced, so the completion comes from
    // the click itself and not from a tick of the poll.
    EXPECT_EQ(scene.root->property("completions").toInt(), 1);
    EXPECT_FALSE(model->isPolling());
}

// Every text the step shows is in the English and the Arabic catalogue.
TEST(UninstallProtectionPermissionView, TextsAreInEnglishAndArabic)
{
    // The English text is itself the catalogue key. All three subtitles are listed because a
    // single scene shows just one of them, depending on role and requirement.
    const QStringList keys = {
        "Uninstall Protection", UninstallProtectionStepModel::childSubtitle,
        UninstallProtectionStepModel::organisationSubtitle, UninstallProtectionStepModel::defaultSubtitle,
        "Authorize as an administrator",
        "Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.",
        "Allow Start at Login", "If your desktop asks, allow Vesk Redav to start at login to finish.", "Turn On",
        "Waiting for permission…",
        "Allow Vesk Redav to start at login in your desktop's settings › Startup Applications.",
    };
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
