import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The Blocker tab's symbols in a 24 by 24 box: "hourglass", "lock.fill", "globe", "checkmark.circle",
// "arrow.forward" (mirrored right to left) and the generic application "app" drawn here; the session kinds
// and every other name by DetailSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property string circle: "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    readonly property var table: ({
        "hourglass": { stroke: "M 6 3 L 18 3 M 6 21 L 18 21 M 7 3 C 7 9 12 10 12 12 C 12 14 7 15 7 21 M 17 3 C 17 9 12 10 12 12 C 12 14 17 15 17 21" },
        "lock.fill": { fill: "M 5.5 11 L 18.5 11 L 18.5 21 L 5.5 21 Z M 8 11 L 8 7.5 C 8 2.5 16 2.5 16 7.5 L 16 11 L 14.5 11 L 14.5 7.5 C 14.5 4.5 9.5 4.5 9.5 7.5 L 9.5 11 Z" },
        "globe": { stroke: circle + " M 3 12 L 21 12 M 12 3 C 8 7 8 17 12 21 C 16 17 16 7 12 3" },
        "checkmark.circle": { stroke: circle + " M 7.5 12.5 L 10.5 15.5 L 16.5 8.5" },
        "arrow.forward": { stroke: "M 4.5 12 L 19 12 M 13 6 L 19 12 L 13 18" },
        "square.grid.2x2.fill": { fill: "M 4 4 L 10.5 4 L 10.5 10.5 L 4 10.5 Z M 13.5 4 L 20 4 L 20 10.5 L 13.5 10.5 Z M 4 13.5 L 10.5 13.5 L 10.5 20 L 4 20 Z M 13.5 13.5 L 20 13.5 L 20 20 L 13.5 20 Z" },
        "app": { stroke: "M 7 3 L 17 3 Q 21 3 21 7 L 21 17 Q 21 21 17 21 L 7 21 Q 3 21 3 17 L 3 7 Q 3 3 7 3 Z" }
    })
    readonly property var symbol: table[name]
    readonly property bool mirrored: name === "arrow.forward" && root.LayoutMirroring.enabled

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    DetailSymbol {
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
        transform: Scale { origin.x: 12; xScale: root.mirrored ? -1 : 1 }

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.symbol !== undefined && root.symbol.fill !== undefined ? 0.5
                                                                                    : (root.weight >= Font.Bold ? 2.6 : 2)
            fillColor: root.symbol !== undefined && root.symbol.fill !== undefined ? root.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: root.symbol === undefined ? "" : (root.symbol.fill !== undefined ? root.symbol.fill : root.symbol.stroke)
            }
        }
    }
}
