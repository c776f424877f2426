import QtQuick
import VeskRuzav.UiKit

// An indeterminate progress spinner: an arc turning once a second while visible.
Item {
    id: root

    property real size: 20
    property color color: Theme.palette(root).secondaryLabel

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2.5
        border.color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.25)
    }
    Item {
        anchors.fill: parent
        clip: true
        RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: root.visible }
        Rectangle {
            width: root.size / 2
            height: root.size / 2
            color: "transparent"
            clip: true
            Rectangle {
                width: root.size
                height: root.size
                radius: width / 2
                color: "transparent"
                border.width: 2.5
                border.color: root.color
            }
        }
    }
}
