import QtQuick
import VeskRuzav.UiKit

// The row of PIN dots: `length` circles of 14 points, 22 apart, the first `filled` of them filled. Each
// increase of `shake` shakes the row sideways.
Item {
    id: root

    property int length: 5
    property int filled: 0
    property real shake: 0
    readonly property var colors: Theme.palette(root)

    function fade(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        objectName: "pinDots"
        spacing: 8

        Repeater {
            model: root.length

            Rectangle {
                required property int index
                objectName: "pinDot" + index
                width: 14
                height: 14
                radius: 7
                color: index < root.filled ? root.colors.primaryLabel : "transparent"
                border.width: 1
                border.color: root.fade(root.colors.primaryLabel, 0.85)
            }
        }
    }

    onShakeChanged: shaker.restart()

    SequentialAnimation {
        id: shaker
        loops: 1
        NumberAnimation { target: row; property: "x"; to: -10; duration: 50 }
        NumberAnimation { target: row; property: "x"; to: 10; duration: 100 }
        NumberAnimation { target: row; property: "x"; to: -6; duration: 80 }
        NumberAnimation { target: row; property: "x"; to: 6; duration: 80 }
        NumberAnimation { target: row; property: "x"; to: 0; duration: 90 }
    }
}
