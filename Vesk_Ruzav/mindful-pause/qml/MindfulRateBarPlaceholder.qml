import QtQuick
import VeskRuzav.UiKit

// Stands in for the shared MindfulPauseRateBar until it joins the area: a 5-point capsule track in the
// tint, filled to `rate` of the width (the whole width without a rate).
Item {
    id: root
    property var rate: undefined
    property color tint: "green"
    readonly property bool hasRate: rate !== undefined && rate !== null
    implicitHeight: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, Theme.isDarkAt(root) ? 0.25 : 0.18)
    }
    Rectangle {
        objectName: "rateBarFill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.hasRate ? root.width * root.rate : root.width
        radius: height / 2
        color: root.tint
    }
}
