import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the parental screen's empty state: "shield.checkered" and "message" drawn here, line
// artwork in a 24 by 24 box like the kit's SymbolImage; every other name is ParentalSymbol's.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: Theme.palette(root).cardBackground

    // {stroke: outline and marks, fill: filled outline, knockout: marks drawn over the fill}.
    readonly property var symbols: ({
        "shield.checkered": { stroke: "M12 3 L19.5 6 V11.5 C19.5 16 16.3 19.5 12 21 C7.7 19.5 4.5 16 4.5 11.5 V6 Z M12 3 V21 M4.5 11.5 H19.5" },
        "message": { stroke: "M12 4 C16.9 4 20.5 7.1 20.5 11 C20.5 14.9 16.9 18 12 18 C11 18 10.1 17.9 9.2 17.6 L4.5 20 L5.8 16 C4.3 14.7 3.5 13 3.5 11 C3.5 7.1 7.1 4 12 4 Z" }
    })
    readonly property bool own: symbols[name] !== undefined
    readonly property var symbol: own ? symbols[name] : ({})
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    ParentalSymbol {
        anchors.fill: parent
        visible: !root.own
        name: root.own ? "" : root.name
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
        knockoutColor: root.knockoutColor
    }

    Shape {
        visible: root.own
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            fillColor: root.color
            strokeColor: root.color
            strokeWidth: root.symbol.fill !== undefined ? root.lineWidth / 2 : 0
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.fill !== undefined ? root.symbol.fill : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.stroke !== undefined ? root.symbol.stroke : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.knockout !== undefined ? root.symbol.knockout : "" }
        }
    }
}
