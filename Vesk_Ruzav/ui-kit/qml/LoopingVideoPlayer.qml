import QtQuick
import QtMultimedia
import VeskRuzav.UiKit

// A silent video on an endless loop, as a moving background or illustration.
//
//     LoopingVideoPlayer {
//         anchors.fill: parent
//         url: "qrc:/qt/qml/VeskRuzav/UiKit/resources/breathing-loop.mp4"
//         videoGravity: LoopingVideoPlayer.Fill
//     }
//
// The address is taken once, when the view is made: a later change keeps the old video. The player
// runs only while the view is shown: hiding the view pauses it, showing it again goes on, and the
// player goes with the view. An address that cannot be played shows nothing; the log says why. No
// player is made at all unless the media back end is known to load (VideoPlayback.usable).
Item {
    id: root

    enum Gravity { Fit, Fill, Stretch }

    property url url
    property int videoGravity: LoopingVideoPlayer.Fit
    // The player, for whoever needs to watch it (tests); null when none was made.
    readonly property MediaPlayer player: content.item ? content.item.player : null

    QtObject {
        id: made
        property url source
    }

    Loader {
        id: content
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            readonly property alias player: mediaPlayer

            VideoOutput {
                id: output
                objectName: "loopingVideoOutput"
                anchors.fill: parent
                fillMode: root.videoGravity === LoopingVideoPlayer.Fill ? VideoOutput.PreserveAspectCrop
                        : root.videoGravity === LoopingVideoPlayer.Stretch ? VideoOutput.Stretch
                        : VideoOutput.PreserveAspectFit
            }

            MediaPlayer {
                id: mediaPlayer
                objectName: "loopingVideoPlayer"
                // No audio output: nothing is ever heard, whatever tracks the file has.
                videoOutput: output
                loops: MediaPlayer.Infinite
                source: made.source
                // The view stays empty; nobody on screen is told.
                onErrorOccurred: function(error, errorString) { VideoPlayback.reportFailure(made.source, errorString) }
            }

            Component.onDestruction: mediaPlayer.stop()
        }
    }

    // Shown: the view is visible in a window that is itself shown.
    readonly property bool shown: visible && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

    function update() {
        if (!content.item)
            return
        if (shown)
            content.item.player.play()
        else
            content.item.player.pause()
    }

    onShownChanged: update()

    Component.onCompleted: {
        made.source = root.url
        if (made.source.toString() === "")
            return
        if (!VideoPlayback.usable) {
            VideoPlayback.reportUnplayable(made.source)
            return
        }
        content.active = true
        update()
    }
}
