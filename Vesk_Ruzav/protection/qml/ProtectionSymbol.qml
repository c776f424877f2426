import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The protection screens' own symbols, drawn in a 24 by 24 box like a text glyph. Other names go to
// SymbolImage.
Item {
    id: root

    property string name
    property real pointSize: 17
    property color color: Theme.palette(root).primaryLabel

    readonly property var paths: ({
        "trash.slash.fill": "M8 3 L16 3 L16 5 L21 5 L21 7 L3 7 L3 5 L8 5 Z M5 8 L19 8 L17.5 21 L6.5 21 Z M2 2 L22 22 L20.6 23.4 L0.6 3.4 Z",
        "lock.fill": "M7 10 L7 7 A5 5 0 0 1 17 7 L17 10 L19 10 L19 21 L5 21 L5 10 Z M9 10 L15 10 L15 7 A3 3 0 0 0 9 7 Z",
        "bolt.fill": "M13 2 L4 14 L11 14 L10 22 L20 9 L13 9 Z",
        "hourglass": "M6 2 L18 2 L18 6 L13.5 12 L18 18 L18 22 L6 22 L6 18 L10.5 12 L6 6 Z",
        "exclamationmark.triangle.fill": "M12 2 L23 21 L1 21 Z M11 8 L13 8 L13 15 L11 15 Z M11 17 L13 17 L13 19 L11 19 Z",
        "checkmark.circle.fill": "M12 1 A11 11 0 1 1 11.99 1 Z M6.5 12.5 L10.5 16.5 L17.5 8.5 L16 7 L10.5 13.5 L8 11 Z"
    })
    readonly property bool own: paths[name] !== undefined

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    Shape {
        visible: root.own
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: root.width / 24
        ShapePath {
            fillColor: root.color
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            PathSvg { path: root.own ? root.paths[root.name] : "" }
        }
    }

    SymbolImage {
        visible: !root.own
        anchors.fill: parent
        name: root.own ? "" : root.name
        pointSize: root.pointSize
        color: root.color
    }
}
