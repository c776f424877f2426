// The pause window, the pause screen and the pause's small pieces on screen: in English, Arabic and
// dark, failing on any QML warning, rendered to PNG files beside the test program.
#include "mindful-pause/MindfulPauseOverlay.h"

#include "MindfulPauseTestHelpers.h"

#include "platform/Clock.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;

namespace {

const QRect screen(0, 0, 1280, 800);

ShieldOverlay::ScreenLayout oneScreen()
{
    ShieldOverlay::ScreenLayout layout;
    layout.screens = {screen};
    layout.mouse = QPoint(300, 300);
    return layout;
}

PauseRequest pauseOver(const QString& app, std::optional<QRectF> frame = std::nullopt, int attempts = 4)
{
    PauseRequest request;
    request.id = QUuid::createUuid();
    request.app = app;
    request.attempts = attempts;
    request.windowFrame = frame;
    return request;
}

QQuickItem* item(QQuickWindow* window, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window ? KitScene::findItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

QString text(QQuickWindow* window, const char* name)
{
    QQuickItem* found = item(window, name);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool shown(QQuickWindow* window, const char* name)
{
    QQuickItem* found = item(window, name);
    return found && found->isVisible();
}

void click(QQuickWindow* window, const char* name)
{
    QQuickItem* target = item(window, name);
    ASSERT_NE(target, nullptr) << name;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

class PauseWindow : public ::testing::Test {
protected:
    PauseWindow() { overlay.setScreenLayoutSource(&oneScreen); }
    ~PauseWindow() override
    {
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }

    void show(const PauseRequest& request)
    {
        overlay.show(request, [this] { ++outcomes.letGo; }, [this] { ++outcomes.continued; });
        ASSERT_TRUE(overlay.window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.window()));
    }

    QmlWarningGuard warnings;
    KitTestEnvironment kit;
    platform::ManualClock clock;
    MindfulPauseOverlay overlay{clock};
    Outcomes outcomes;
};

} // namespace

// The window covers the guarded window's frame, or the screen under the pointer when the frame is
// missing or empty; a second request reuses the window with a fresh screen; a hide releases it.
TEST_F(PauseWindow, FramesItselfAndStartsAFreshScreenForEachRequest)
{
    show(pauseOver(QStringLiteral("web:example.com"), QRectF(100, 80, 900, 600)));
    QQuickWindow* window = overlay.window();
    EXPECT_EQ(window->geometry(), QRect(100, 80, 900, 600));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(text(window, "letGoLabel"), "I don't want to open example.com");
    clock.advance(9s);
    EXPECT_TRUE(shown(window, "continueButton"));

    const std::optional<QRectF> frames[] = {std::nullopt, QRectF(100, 80, 0, 600), QRectF(100, 80, 900, -1)};
    for (const auto& frame : frames) {
        show(pauseOver(QStringLiteral("com.example.game"), frame));
        EXPECT_EQ(overlay.window(), window) << "one window for every pause";
        EXPECT_EQ(window->geometry(), screen);
        EXPECT_EQ(overlay.viewModel()->remaining(), 9) << "the countdown starts over";
        EXPECT_FALSE(shown(window, "continueButton"));
        EXPECT_TRUE(shown(window, "waitingBar"));
        EXPECT_EQ(text(window, "letGoLabel"), "I don't want to open com.example.game");
    }

    overlay.hide();
    EXPECT_FALSE(overlay.isShown());
    EXPECT_EQ(overlay.viewModel(), nullptr);
    EXPECT_EQ(item(window, "mindfulPauseView"), nullptr);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the screen's countdown and breathing are gone with it";
}

// Letting go works from the start; continuing appears with the attempts after the countdown; each
// click runs its action once and the window waits to be hidden by the pause's owner.
TEST_F(PauseWindow, TheTwoWaysOut)
{
    show(pauseOver(QStringLiteral("web:example.com")));
    QQuickWindow* window = overlay.window();
    EXPECT_EQ(text(window, "waitLabel"), "Wait for 9s");
    EXPECT_FALSE(shown(window, "attemptsBlock"));
    click(window, "letGoButton");
    EXPECT_EQ(outcomes.letGo, 1);
    EXPECT_TRUE(overlay.isShown());

    clock.advance(8s);
    EXPECT_EQ(text(window, "waitLabel"), "Wait for 1s");
    EXPECT_FALSE(shown(window, "continueButton"));
    clock.advance(1s);
    EXPECT_FALSE(shown(window, "waitingBar"));
    ASSERT_TRUE(shown(window, "continueButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "attemptsBlock"); }));
    EXPECT_EQ(text(window, "attemptsCount"), "4");
    EXPECT_EQ(text(window, "attemptsText"), "Attempts to open example.com within 24 hours.");
    EXPECT_EQ(text(window, "continueLabel"), "Continue to example.com");
    click(window, "continueButton");
    EXPECT_EQ(outcomes.continued, 1);
    EXPECT_EQ(outcomes.letGo, 1);
}

// The owner of the pause hides the window from within the action (the coordinator clears its request
// at once): the screen goes without a warning and nothing of it keeps running.
TEST_F(PauseWindow, ActionThatHidesTheWindowAtOnce)
{
    overlay.show(pauseOver(QStringLiteral("web:example.com")), [this] { overlay.hide(); }, [] {});
    QQuickWindow* window = overlay.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    click(window, "letGoButton");
    EXPECT_FALSE(overlay.isShown());
    EXPECT_EQ(item(window, "mindfulPauseView"), nullptr);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(20s);
}

// A close from the window manager (Alt+F4, a close button) while a pause shows is the person walking
// away: it runs the let-go once, and the window stays until the pause's owner hides it. Without a
// pause a close does nothing of the kind.
TEST_F(PauseWindow, ACloseWhileAPauseShowsIsALetGo)
{
    show(pauseOver(QStringLiteral("web:example.com")));
    QQuickWindow* window = overlay.window();
    window->close();
    EXPECT_EQ(outcomes.letGo, 1);
    EXPECT_EQ(outcomes.continued, 0);
    EXPECT_TRUE(overlay.isShown()) << "the owner hides it";

    overlay.hide();
    window->close();
    EXPECT_EQ(outcomes.letGo, 1);
}

// With the ambient video among the bundle's resources the screen plays it behind the ring.
TEST(PauseScreen, PlaysTheAmbientVideoWhenTheBundleHasIt)
{
    QmlWarningGuard warnings;
    {
        KitTestEnvironment kit;
        QTemporaryDir bundle;
        ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("Contents/Resources")));
        const QString video = bundle.filePath(QStringLiteral("Contents/Resources/mindfulPauseAmbient.mp4"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/qt/qml/VeskRuzav/UiKit/resources/breathing-loop.mp4"), video));
        platform::ManualClock clock;
        MindfulPauseOverlay overlay(clock, nullptr, bundle.path());
        overlay.setScreenLayoutSource(&oneScreen);
        overlay.show(pauseOver(QStringLiteral("web:example.com")), [] {}, [] {});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.window()));
        QQuickItem* player = item(overlay.window(), "ambientVideo");
        ASSERT_NE(player, nullptr);
        auto* media = player->property("player").value<QMediaPlayer*>();
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(media->source(), QUrl::fromLocalFile(video));
        EXPECT_EQ(media->playbackState(), QMediaPlayer::PlayingState);
        overlay.hide();
    }
    // Media back ends speak for themselves on the console; only the screen's own warnings count.
    QStringList own = warnings.warnings();
    own.removeIf([](const QString& w) { return !w.contains(QLatin1String(".qml")); });
    EXPECT_TRUE(own.isEmpty()) << own.join('\n').toStdString();
}

// A hostile name is shown as it is, never as markup, and no text in it is read as a placeholder.
TEST_F(PauseWindow, NamesArePlainText)
{
    show(pauseOver(QStringLiteral("web:<b>$&%@</b>.example")));
    QQuickWindow* window = overlay.window();
    for (const char* name : {"letGoLabel", "attemptsText", "continueLabel"}) {
        QQuickItem* found = item(window, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->property("textFormat").toInt(), int(Qt::PlainText)) << name;
        EXPECT_EQ(found->property("text").toString().count("<b>$&%@</b>.example"), 1) << name;
    }
}

// The pause screen at its start and at the end of its countdown, the ring, the figure and the rate bars,
// in every look.
TEST(PauseScreens, RenderInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            const bool arabic = QByteArray(look) == "ar";
            if (arabic)
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            platform::ManualClock clock;
            AnimationClock animations;
            MindfulPauseOverlay overlay(clock);
            overlay.setScreenLayoutSource(&oneScreen);
            overlay.show(pauseOver(QStringLiteral("web:example.com"), QRectF(0, 0, 960, 640)), [] {}, [] {});
            QQuickWindow* window = overlay.window();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            clock.advance(2s); // the first inhale under way
            animations.advance(1500ms);
            if (arabic)
                EXPECT_EQ(text(window, "letGoLabel"), QStringLiteral("لا أريد فتح example.com"));
            saveScreen(window, QStringLiteral("mindful-pause-start-%1").arg(look), 50);
            clock.advance(7s);
            animations.advance(400ms);
            saveScreen(window, QStringLiteral("mindful-pause-end-%1").arg(look), 50);
            overlay.hide();

            KitScene scene(R"(
                import VeskRuzav.MindfulPause
                Window {
                    width: 420; height: 260; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    AppLanguageModifier {
                        anchors.fill: parent
                        Column {
                            anchors.fill: parent
                            anchors.margins: 20
                            spacing: 14
                            MindfulPauseFigure {
                                objectName: "figure"
                                text: MindfulPausePieces.pauseMinutesText(125)
                                size: 52; unitScale: 0.6
                                color: MindfulPausePieces.mindfulPauseGreen(Theme.isDark)
                            }
                            MindfulPauseRateBar { objectName: "noRate"; width: 380 }
                            MindfulPauseRateBar { objectName: "goodRate"; width: 380; rate: 0.8 }
                            MindfulPauseRateBar { objectName: "lowRate"; width: 380; rate: 0.25 }
                            Rectangle {
                                width: 120; height: 120; color: "black"
                                BreathRing { objectName: "ring"; anchors.centerIn: parent; diameter: 99 }
                            }
                        }
                    }
                }
            )");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            ASSERT_TRUE(scene.exposed);
            QQuickItem* low = scene.find("lowRate");
            ASSERT_NE(low, nullptr);
            QQuickItem* lowFill = KitScene::findItem(low, QStringLiteral("rateBarFill"));
            ASSERT_NE(lowFill, nullptr);
            EXPECT_NEAR(lowFill->width(), 95, 0.5);
            EXPECT_EQ(KitScene::findItem(scene.find("noRate"), QStringLiteral("rateBarFill"))->width(), 380);
            EXPECT_EQ(scene.find("ring")->width(), 99) << "the ring's size follows its diameter";
            saveScreen(scene.root.get(), QStringLiteral("mindful-pause-pieces-%1").arg(look), 50);
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
