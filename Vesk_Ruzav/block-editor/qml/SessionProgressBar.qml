import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The segmented, glowing progress bar of a block session with its playhead. It takes the width it is
// given; its height is the track's (6 compact, 10 full) plus, in full form, the room for the pin above.
//
//     SessionProgressBar { width: parent.width; progress: timeline.progress; isDimmed: upcoming }
Item {
    id: root

    property real progress: 0
    property bool isDimmed: false
    property bool compact: false
    property bool reduceMotion: false
    property real playheadRise: 22
    property real dotSize: 11
    property int segments: 12

    readonly property var colors: Theme.palette(root)
    readonly property bool rtl: LayoutMirroring.enabled
    // Layer effects need a graphics API; the software renderer draws the pin and the grid without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown
    // The fill's width; glides to a new value over one second.
    property real fillWidth: width * bar.fillFraction
    Behavior on fillWidth { NumberAnimation { duration: 1000; easing.type: Easing.Linear } }
    // 0 to 1 and back, while the glow pulses.
    property real pulse: 0

    implicitHeight: bar.topInset + bar.trackHeight

    SessionProgressBarModel {
        id: bar
        progress: root.progress
        isDimmed: root.isDimmed
        compact: root.compact
        reduceMotion: root.reduceMotion
        isGlowing: root.visible && !root.compact && !root.reduceMotion
        segments: root.segments
        playheadRise: root.playheadRise
        dotSize: root.dotSize
    }

    SequentialAnimation on pulse {
        running: bar.isGlowing
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 2200; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 2200; easing.type: Easing.InOutQuad }
    }

    Item {
        id: track
        objectName: "progressTrack"
        y: bar.topInset
        width: root.width
        height: bar.trackHeight

        // 1. The track.
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: bar.compact ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                         root.colors.primaryLabel.b, 0.12)
                               : Qt.rgba(1, 1, 1, 0.18)
            border.width: bar.compact ? 0 : 0.5
            border.color: Qt.rgba(1, 1, 1, 0.22)
        }

        // 2. Glow and fill.
        Item {
            id: fillArea
            visible: bar.showsFill
            x: root.rtl ? parent.width - width : 0
            width: root.fillWidth
            height: parent.height

            Rectangle {
                id: outerGlowShape
                anchors.fill: parent
                radius: height / 2
                visible: false
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.colors.accentGreen }
                    GradientStop { position: 1; color: root.colors.accentTeal }
                }
            }
            Effects.GaussianBlur {
                objectName: "outerGlow"
                anchors.fill: parent
                source: outerGlowShape
                radius: bar.outerGlowBlur
                samples: radius * 2 + 1
                transparentBorder: true
                opacity: bar.isGlowing ? 0.5 + 0.35 * root.pulse : bar.outerGlowOpacity
            }
            Rectangle {
                id: innerGlowShape
                anchors.fill: parent
                radius: height / 2
                visible: false
                color: root.colors.accentGreen
            }
            Effects.GaussianBlur {
                objectName: "innerGlow"
                anchors.fill: parent
                visible: bar.showsInnerGlow
                source: innerGlowShape
                radius: 5
                samples: 11
                transparentBorder: true
                opacity: bar.isGlowing ? 0.45 + 0.25 * root.pulse : bar.innerGlowOpacity
            }
            Rectangle {
                objectName: "progressFill"
                anchors.fill: parent
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.rtl ? root.colors.accentTeal : root.colors.accentGreen }
                    GradientStop { position: 1; color: root.rtl ? root.colors.accentGreen : root.colors.accentTeal }
                }
            }
        }

        // 3. The segment grid, clipped to the track's capsule.
        Item {
            anchors.fill: parent
            visible: bar.showsGrid
            layer.enabled: visible && root.effectsAvailable
            layer.effect: Effects.OpacityMask {
                maskSource: Rectangle { width: track.width; height: track.height; radius: track.height / 2 }
            }
            Repeater {
                objectName: "segmentLines"
                model: bar.lineCount
                delegate: Rectangle {
                    required property int index
                    readonly property real cell: track.width / bar.segments
                    x: root.rtl ? track.width - (index + 1) * cell : (index + 1) * cell - width
                    width: 1
                    height: track.height
                    color: Qt.rgba(0, 0, 0, 0.28)
                }
            }
        }
    }

    // 4. The playhead: a white dot on a stem, its centre line at the fill's end, its foot at the bar's
    // vertical centre.
    Column {
        id: playhead
        objectName: "playhead"
        visible: bar.showsPlayhead
        spacing: 0
        width: bar.dotSize
        height: bar.pinHeight
        x: (root.rtl ? root.width - root.fillWidth : root.fillWidth) - bar.dotSize / 2
        y: track.y + track.height / 2 - bar.pinHeight

        layer.enabled: visible && root.effectsAvailable
        layer.effect: Effects.DropShadow {
            radius: 8
            samples: 17
            color: Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.9)
            transparentBorder: true
        }

        Rectangle {
            width: bar.dotSize
            height: bar.dotSize
            radius: width / 2
            color: "white"
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2.5
            height: bar.stemHeight
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }
}
