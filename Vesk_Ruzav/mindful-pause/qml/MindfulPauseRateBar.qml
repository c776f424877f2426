import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// A thin bar of a let-go rate: a faint capsule track and over it, from the leading edge, a capsule as
// wide as the rate (the whole track without a rate). Green without a rate or from 0.7 on, amber below.
//
//     MindfulPauseRateBar { width: 200; rate: today.triggered > 0 ? today.letGo / today.triggered : undefined }
Item {
    id: bar

    // A number from 0 to 1, or undefined for no rate.
    property var rate: undefined

    readonly property bool dark: Theme.isDarkAt(bar)
    readonly property bool hasRate: rate !== undefined && rate !== null
    readonly property color tint: MindfulPausePieces.rateTint(hasRate ? rate : null, dark)
    readonly property real fraction: hasRate ? Math.max(0, Math.min(1, rate)) : 1

    implicitWidth: 120
    implicitHeight: 5

    Rectangle {
        objectName: "rateTrack"
        anchors.fill: parent
        radius: height / 2
        color: bar.tint
        opacity: bar.dark ? 0.25 : 0.18
    }

    Rectangle {
        objectName: "rateBarFill"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: parent.width * bar.fraction
        radius: height / 2
        color: bar.tint
    }
}
