/*
 * Shows the session detail view in a real QML window and steers it through window properties and
 * clicks, then checks visible items, texts, stored schedules and recorded events. The fixture
 * fills one world with a running, an upcoming and a strict session and publishes its context as
 * the shared one. Scenes are loaded after that and are gone again before the context is withdrawn.
 * Two of the tests also save pictures beside the test program.
 */
#include "block-editor/BlockEditorWorld.h"

#include "BlockEditorTestHelpers.h"

#include "support/QmlWarningGuard.h"
#include "support/ScratchIconTheme.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>

#include <iostream>

using namespace std::chrono_literals;

namespace {

// The view's scheduleId is bound to the window's, so a test switches sessions by setting one
// property on the root instead of loading another scene. It starts on "run".
const char* const detailScene = R"(
import VeskRuzav.BlockEditor
Window {
    id: win
    width: 900; height: 560; visible: true
    property string colorScheme: "light"
    property string scheduleId: "run"
    AppLanguageModifier {
        anchors.fill: parent
        ActiveSessionDetailView {
            objectName: "detail"
            anchors.fill: parent
            scheduleId: win.scheduleId
        }
    }
}
)";

// The picture lands beside the test executable, and a later run with the same name overwrites it.
// ASSERT_TRUE returns from this helper only: a failed save fails the test, but its remaining steps
// still run.
void saveDetailPng(QQuickWindow* window, const QString& name)
{
    AnimationClock::wait(std::chrono::milliseconds(1100)); // the bar glides for a second
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(window->grabWindow().save(path));
    std::cout << "Session detail: " << path.toStdString() << std::endl;
}

// SetUp publishes a pointer to the context inside w, and TearDown withdraws it while w still
// exists; otherwise the shared pointer would outlive its target. Scenes are locals of the test
// bodies, so by TearDown the guard has also seen the warnings of their destruction.
class DetailView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the fixed American English locale the world installs; with that one the Arabic
        // pass would not get its Arabic digits.
        w.context.setLocale({}); // the display locale of the selected language
        SessionDetailContext::setShared(&w.context);
        // Offsets are minutes from the manual clock's Monday 09:00: "run" spans 08:50 to 09:20
        // with 20 minutes left, and "later" begins 1500 minutes on, at 10:00 on Tuesday.
        w.add(w.instant("run", -10, 20));
        w.add(w.instant("later", 25 * 60, 26 * 60));
        w.add(w.daily("strict"));
        // Starts the same id a second time, now strict, so this copy is the one the tests meet
        // under "strict".
        PCSchedule strict = w.daily("strict");
        strict.isStrict = true;
        w.add(strict);
        // Drops the events of the setup, so that what a test reads comes from its own clicks.
        w.t->analytics().clear();
    }
    void TearDown() override
    {
        SessionDetailContext::setShared(nullptr);
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    DetailWorld w;
    QmlWarningGuard guard;
};

} // namespace

TEST_F(DetailView, RendersRunningUpcomingAndStrictInEnglishArabicAndDark)
{
    // Three looks times three sessions give nine pictures. Dark runs in English, so the English
    // texts apply there.
    for (const char* look : {"en", "ar", "dark"}) {
        const bool arabic = QByteArray(look) == "ar";
        KitTestEnvironment kit(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        AnimationClock animations;
        KitScene scene(detailScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            scene.root->setProperty("colorScheme", "dark");

        for (const char* id : {"run", "later", "strict"}) {
            scene.root->setProperty("scheduleId", QString::fromLatin1(id));
            QCoreApplication::processEvents();
            const QString status = prop(scene.find("sessionStatus"), "text").toString();
            const bool strict = QByteArray(id) == "strict";
            EXPECT_EQ(scene.find("sessionLockedButton")->isVisible(), strict) << look << id;
            EXPECT_EQ(scene.find("sessionStopButton")->isVisible(), !strict) << look << id;
            EXPECT_EQ(scene.find("strictModeBadge")->isVisible(), strict);
            // The clock is manual, so exactly 20 minutes remain however long the rendering takes.
            if (QByteArray(id) == "run")
                EXPECT_TRUE(status.contains(arabic ? QString::fromUtf8("٢٠ د") : QStringLiteral("20m"))) << status.toStdString();
            if (QByteArray(id) == "later") {
                // Tomorrow's start carries its day, in the language's digits.
                EXPECT_TRUE(status.contains(arabic ? QString::fromUtf8("١٠") : QStringLiteral("Tue 10:00")))
                    << status.toStdString();
                EXPECT_TRUE(prop(scene.find("sessionProgress"), "isDimmed").toBool());
            }
            if (strict)
                EXPECT_TRUE(scene.find("sessionDays")->isVisible());
            saveDetailPng(scene.root.get(), QStringLiteral("session-detail-%1-%2").arg(QLatin1String(look), QLatin1String(id)));
        }
    }
}

// A target's icon that the desktop entry names in the icon theme is drawn; one the theme lacks draws the
// placeholder.
TEST_F(DetailView, TargetsDrawThemeIcons)
{
    ScratchIconTheme theme;
    theme.addThemeIcon(QStringLiteral("org.example.Game"), QColor(0x8e, 0x24, 0xaa));
    // Takes the place of the world's own lookup, which supplies no icon names. Both applications
    // name a theme icon here, but the scratch theme holds just the game's. The third target,
    // com.example.gone, falls to nullopt.
    w.context.setAppInfo([](const QString& id) -> std::optional<InstalledApps::Info> {
        if (id == QLatin1String("com.example.game"))
            return InstalledApps::Info{QStringLiteral("Game"), QStringLiteral("org.example.Game")};
        if (id == QLatin1String("com.example.chat"))
            return InstalledApps::Info{QStringLiteral("Chat"), QStringLiteral("org.example.Chat")};
        return std::nullopt;
    });
    for (const char* look : {"en", "ar", "dark"}) {
        const bool arabic = QByteArray(look) == "ar";
        KitTestEnvironment kit(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene scene(detailScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            scene.root->setProperty("colorScheme", "dark");
        QCoreApplication::processEvents();
        QQuickItem* game = scene.find("targetIcon_com.example.game");
        QQuickItem* chat = scene.find("targetIcon_com.example.chat");
        ASSERT_TRUE(game && chat) << look;
        // Polls, since the icon may turn visible some turns of the event loop later. The chat icon
        // is judged after that wait, not at the first instant.
        EXPECT_TRUE(QTest::qWaitFor([&] { return game->isVisible(); })) << look;
        EXPECT_FALSE(chat->isVisible()) << look;
        saveDetailPng(scene.root.get(), QStringLiteral("session-detail-theme-icons-%1").arg(QLatin1String(look)));
    }
}

// One scene runs through three cases that build on each other: "run" is really stopped, then the
// window moves to "strict" and at last to "later", by then on a child's device.
TEST_F(DetailView, StopConfirmsAndStrictExplains)
{
    KitTestEnvironment kit;
    KitScene scene(detailScene);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());

    // Stop: the confirmation, then the session is gone.
    scene.click(scene.find("sessionStopButton"));
    ASSERT_TRUE(scene.find("stopConfirmation")->isVisible());
    EXPECT_EQ(prop(scene.find("stopConfirmation"), "title").toString(), "Stop Session");
    scene.click(scene.find("alertButton_stop"));
    EXPECT_FALSE(scene.find("stopConfirmation")->isVisible());
    EXPECT_FALSE(w.stored("run"));

    // Strict: the locked button explains and records; nothing is stopped.
    scene.root->setProperty("scheduleId", "strict");
    QTest::qWait(50); // laid out again
    scene.click(scene.find("sessionLockedButton"));
    EXPECT_TRUE(scene.find("strictLockedAlert")->isVisible());
    EXPECT_EQ(w.t->analytics().events().last().name, "strict_mode_stop_blocked");
    scene.click(scene.find("alertButton_ok"));
    EXPECT_FALSE(scene.find("strictLockedAlert")->isVisible());
    EXPECT_TRUE(w.stored("strict"));

    // A child's Mac without a parent unlock: a click asks for the parent, the stop does not open.
    scene.root->setProperty("scheduleId", "later");
    // Changes the role while the scene is showing and clears any parent token; the wait gives the
    // view time to follow.
    w.become(DeviceRole::familyChild);
    QTest::qWait(50);
    scene.click(scene.find("sessionStopButton"));
    EXPECT_FALSE(scene.find("stopConfirmation")->isVisible());
    EXPECT_TRUE(prop(scene.find("detail"), "session").value<QObject*>()->property("askingParent").toBool());
}

TEST_F(DetailView, WithoutItsServicesOrSessionShowsOnlyTheBackground)
{
    KitTestEnvironment kit;
    // Undoes SetUp's publishing before the scene loads. The items still exist, as find() returns
    // them, but stay hidden.
    SessionDetailContext::setShared(nullptr);
    KitScene bare(detailScene);
    ASSERT_TRUE(bare.root) << bare.errors.join('\n').toStdString();
    EXPECT_FALSE(bare.find("sessionDetails")->isVisible());
    EXPECT_FALSE(bare.find("sessionDetailBack")->isVisible());

    SessionDetailContext::setShared(&w.context);
    KitScene gone(detailScene);
    ASSERT_TRUE(gone.root);
    gone.root->setProperty("scheduleId", "missing");
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone.find("sessionDetails")->isVisible());
}
