#include "UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/VideoPlayback.h"

#include <QMediaPlayer>
#include <QPointer>

#include <algorithm>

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

// Every line Qt logs while it lives, whatever its level and category.
class LogLines {
public:
    LogLines()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            s_lines->append(message);
        });
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    bool contains(const QString& text) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const QString& line) { return line.contains(text); });
    }
    QStringList lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

TEST(LoopingVideo, AddressThatCannotPlayShowsNothingAndSaysSoOnlyInTheLog)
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
    // The back end answers in its own time.
    const QString logged = QStringLiteral("Cannot play qrc:/no/such/clip.mp4");
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.warnings().join('\n').contains(logged); }, 5000))
        << guard.warnings().join('\n').toStdString();
    EXPECT_EQ(viewWarnings(guard), QStringList());
}

// Where the media back end cannot be loaded no player is made at all (making one would end the process):
// the view stays empty and the log says why.
TEST(LoopingVideo, NoPlayerIsMadeWhenTheMediaBackEndCannotLoad)
{
    VideoPlayback::setProbe([] { return false; });
    LogLines log;
    {
        KitTestEnvironment kit;
        KitScene scene(QByteArray(R"(
Window {
    width: 100; height: 100; visible: true
    LoopingVideoPlayer { objectName: "video"; anchors.fill: parent; url: ")") + clip + R"(" }
}
)");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        EXPECT_EQ(scene.find("video")->property("player").value<QMediaPlayer*>(), nullptr);
        EXPECT_EQ(scene.find("loopingVideoOutput"), nullptr);
    }
    VideoPlayback::setProbe({});
    EXPECT_TRUE(log.contains(QStringLiteral("Not playing %1 - the media back end cannot be loaded").arg(QLatin1String(clip))))
        << log.lines().join('\n').toStdString();
}
