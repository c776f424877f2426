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
        "pencil": "M 4 20 L 5 15.5 L 15.5 5 C 16.5 4 18 4 19 5 C 20 6 20 7.5 19 8.5 L 8.5 19 Z M 13.5 7 L 17 10.5"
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
