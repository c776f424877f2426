import QtQuick
import VeskRuzav.UiKit

// The small progress indicator of the prayer sheets: a quarter arc over a faint ring, turning once a
// second while visible.
Item {
    id: root

    property real size: 16
    property color color: Theme.palette(root).secondaryLabel

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.3)
    }
    Item {
        anchors.fill: parent
        RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: root.visible }
        Item {
            width: root.size / 2
            height: root.size / 2
            clip: true
            Rectangle {
                width: root.size
                height: root.size
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: root.color
            }
        }
    }
}
