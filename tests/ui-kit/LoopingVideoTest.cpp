#include "UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <QMediaPlayer>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const char* const clip = "qrc:/qt/qml/VeskRuzav/UiKit/resources/breathing-loop.mp4";

// Media back ends speak for themselves on the console (a missing audio device, a decoder that cannot
// draw offscreen); those are not the view's warnings.
QStringList viewWarnings(const QmlWarningGuard& guard)
{
    QStringList warnings = guard.warnings();
    warnings.removeIf([](const QString& w) { return !w.contains(QLatin1String(".qml")); });
    return warnings;
}

} // namespace

TEST(LoopingVideo, PlayerRunsOnlyWhileTheViewIsShownAndGoesWithIt)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    KitScene scene(QByteArray(R"(
Window {
    width: 320; height: 240; visible: true
    property alias shown: loader.active
    Loader {
        id: loader
        objectName: "loader"
        anchors.fill: parent
        sourceComponent: Component {
            Item {
                LoopingVideoPlayer {
                    objectName: "video"
                    anchors.fill: parent
                    url: ")") + clip + R"("
                    videoGravity: LoopingVideoPlayer.Fill
                }
            }
        }
    }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* video = scene.find("video");
    ASSERT_NE(video, nullptr);
    QPointer<QMediaPlayer> player = video->property("player").value<QMediaPlayer*>();
    ASSERT_FALSE(player.isNull());

    EXPECT_EQ(player->source(), QUrl(QString::fromLatin1(clip)));
    EXPECT_EQ(player->loops(), QMediaPlayer::Infinite) << "every end starts it again";
    EXPECT_EQ(player->audioOutput(), nullptr) << "never heard";
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(scene.find("loopingVideoOutput")->property("fillMode").toInt(), 2) << "fill crops";

    // A new address keeps the old video.
    video->setProperty("url", QUrl(QStringLiteral("qrc:/missing.mp4")));
    EXPECT_EQ(player->source(), QUrl(QString::fromLatin1(clip)));

    // Hidden: paused. Shown again: playing. The window hidden: paused as well.
    video->parentItem()->setVisible(false);
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
    video->parentItem()->setVisible(true);
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    scene.root->hide();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
    scene.root->show();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);

    // The view goes: the player stops and goes with it.
    scene.root->setProperty("shown", false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(player.isNull() || player->playbackState() == QMediaPlayer::StoppedState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.isNull(); }));
    EXPECT_EQ(viewWarnings(guard), QStringList());
}

TEST(LoopingVideo, AddressThatCannotPlayShowsNothingAndSaysNothing)
{
    QmlWarningGuard guard;
    KitTestEnvironment kit;
    KitScene scene(R"(
Window {
    width: 100; height: 100; visible: true
    LoopingVideoPlayer { objectName: "video"; anchors.fill: parent; url: "qrc:/no/such/clip.mp4" }
}
)");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    auto* player = scene.find("video")->property("player").value<QMediaPlayer*>();
    ASSERT_NE(player, nullptr);
    // The back end answers in its own time; silence is what counts.
    (void)QTest::qWaitFor([&] { return player->error() != QMediaPlayer::NoError; }, 2000);
    EXPECT_EQ(viewWarnings(guard), QStringList());
}
