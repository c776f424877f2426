import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The cooldown's picture: a clock face behind glass.
Item {
    id: root
    readonly property var colors: Theme.palette(root)
    implicitWidth: 100
    implicitHeight: 100

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0.49, 0.62, 0.78, 0.18)
        border.color: Qt.rgba(0.49, 0.62, 0.78, 0.6)
        border.width: 2
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.72
        height: width
        radius: width / 2
        color: "transparent"
        border.color: root.colors.primaryLabel
        border.width: 4
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.colors.primaryLabel
            strokeWidth: 5
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            startX: root.width / 2; startY: root.height * 0.28
            PathLine { x: root.width / 2; y: root.height / 2 }
            PathLine { x: root.width * 0.66; y: root.height * 0.6 }
        }
    }
}
