import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The symbols of the editor's controls drawn in a 24 by 24 box like a text glyph: "pencil" here,
// the mindful pause's set ("lock.fill", "app", "globe", "clock.fill", ...) and the kit's ("plus",
// "minus", "chevron.right", "xmark", ...) through MindfulSymbol.
//
//     EditorSymbol { name: "pencil"; pointSize: 18; weight: Font.Black }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var table: ({
        "pencil": "M 4 20 L 5 15.5 L 15.5 5 C 16.5 4 18 4 19 5 C 20 6 20 7.5 19 8.5 L 8.5 19 Z M 13.5 7 L 17 10.5",
        "infinity": "M 12 12 C 9.5 8.5 4 8.5 4 12 C 4 15.5 9.5 15.5 12 12 C 14.5 8.5 20 8.5 20 12 C 20 15.5 14.5 15.5 12 12 Z",
        "bolt.fill": "M 13.5 3 L 5.5 13.5 L 11.5 13.5 L 10.5 21 L 18.5 10.5 L 12.5 10.5 Z",
        "calendar": "M 5 6 L 19 6 L 19 20 L 5 20 Z M 5 10 L 19 10 M 9 4 L 9 7.5 M 15 4 L 15 7.5",
        "square.grid.2x2": "M 4.5 4.5 L 10.5 4.5 L 10.5 10.5 L 4.5 10.5 Z M 13.5 4.5 L 19.5 4.5 L 19.5 10.5 L 13.5 10.5 Z M 4.5 13.5 L 10.5 13.5 L 10.5 19.5 L 4.5 19.5 Z M 13.5 13.5 L 19.5 13.5 L 19.5 19.5 L 13.5 19.5 Z",
        "arrow.forward": "M 4 12 L 19 12 M 13.5 6.5 L 19 12 L 13.5 17.5",
        "clock": "M 12 3.5 A 8.5 8.5 0 1 1 11.99 3.5 Z M 12 7.5 L 12 12 L 15 14"
    })
    readonly property var path: table[name]

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    MindfulSymbol {
        anchors.fill: parent
        visible: root.path === undefined
        name: root.path === undefined ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
    }

    Shape {
        visible: root.path !== undefined
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            strokeColor: root.color
            strokeWidth: 1.7 + Math.max(0, root.weight - Font.Normal) / 100 * 0.3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.path !== undefined ? root.path : "" }
        }
    }
}
