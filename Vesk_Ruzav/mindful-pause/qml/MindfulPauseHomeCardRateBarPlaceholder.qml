import QtQuick
import VeskRuzav.UiKit

// Stands in for MindfulPauseRateBar until the shared piece lands: a 5-point capsule track in the tint
// and a capsule over it the rate's share of the width (the full width without a rate).
Item {
    id: root

    property bool hasRate: false
    property real rate: 0
    property color tint: "green"
    readonly property bool dark: Theme.isDarkAt(root)

    implicitHeight: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.tint
        opacity: root.dark ? 0.25 : 0.18
    }
    Rectangle {
        objectName: "rateBarFill"
        anchors.left: parent.left
        height: parent.height
        width: parent.width * (root.hasRate ? Math.max(0, Math.min(1, root.rate)) : 1)
        radius: height / 2
        color: root.tint
    }
}
