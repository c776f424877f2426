import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The session detail's symbols in a 24 by 24 box: the kinds ("bolt.fill", "nosign", "calendar") and the
// stop and delete marks ("stop.fill", "trash.fill") drawn here, every other name by EditorSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    // fill: filled in the colour; stroke: outlined in it.
    readonly property var table: ({
        "bolt.fill": { fill: "M 13.5 2 L 4.5 13.5 L 11 13.5 L 10 22 L 19.5 10 L 13 10 Z" },
        "nosign": { stroke: "M 12 3 A 9 9 0 1 1 11.99 3 Z M 5.7 5.7 L 18.3 18.3" },
        "calendar": { stroke: "M 5 5 L 19 5 Q 21 5 21 7 L 21 19 Q 21 21 19 21 L 5 21 Q 3 21 3 19 L 3 7 Q 3 5 5 5 Z M 3 10 L 21 10 M 8 3 L 8 7 M 16 3 L 16 7" },
        "stop.fill": { fill: "M 7 5 L 17 5 Q 19 5 19 7 L 19 17 Q 19 19 17 19 L 7 19 Q 5 19 5 17 L 5 7 Q 5 5 7 5 Z" },
        "trash.fill": { fill: "M 4 6 L 20 6 L 20 7.5 L 4 7.5 Z M 9 3.5 L 15 3.5 L 15 6 L 9 6 Z M 5.5 9 L 18.5 9 L 17.5 20 Q 17.3 21.5 15.8 21.5 L 8.2 21.5 Q 6.7 21.5 6.5 20 Z" }
    })
    readonly property var symbol: table[name]

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    EditorSymbol {
        anchors.fill: parent
        visible: root.symbol === undefined
        name: root.symbol === undefined ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
    }

    Shape {
        visible: root.symbol !== undefined
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.symbol !== undefined && root.symbol.fill !== undefined ? 0.5 : 2
            fillColor: root.symbol !== undefined && root.symbol.fill !== undefined ? root.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: root.symbol === undefined ? "" : (root.symbol.fill !== undefined ? root.symbol.fill : root.symbol.stroke)
            }
        }
    }
}
