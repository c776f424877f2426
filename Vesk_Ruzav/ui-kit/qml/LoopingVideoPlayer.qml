import QtQuick
import QtMultimedia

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
// player goes with the view. An address that cannot be played shows nothing and reports nothing.
Item {
    id: root

    enum Gravity { Fit, Fill, Stretch }

    property url url
    property int videoGravity: LoopingVideoPlayer.Fit
    // The player, for whoever needs to watch it (tests).
    readonly property MediaPlayer player: mediaPlayer

    QtObject {
        id: made
        property url source
    }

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
        // A failed address leaves the view empty; there is nobody to tell.
        onErrorOccurred: {}
    }

    // Shown: the view is visible in a window that is itself shown.
    readonly property bool shown: visible && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

    function update() {
        if (shown && made.source.toString() !== "")
            mediaPlayer.play()
        else
            mediaPlayer.pause()
    }

    onShownChanged: update()

    Component.onCompleted: {
        made.source = root.url
        update()
    }
    Component.onDestruction: mediaPlayer.stop()
}
