import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// A symbol image by name like SymbolImage, which also draws the filled and badge symbols of the result
// sheet and the protection screens ("checkmark.circle.fill", "checkmark.shield.fill", "info.circle",
// ...). Filled parts take `color`; the marks cut into them are drawn in `knockoutColor`. Names of the
// kit's own set are drawn by SymbolImage.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    // Each symbol in a 24 by 24 box: `fill` is filled and outlined in the colour, `stroke` outlined in
    // the colour, `knock` outlined in the knockout colour over the filled parts.
    readonly property var table: ({
        "circle": { stroke: circle },
        "xmark.circle.fill": { fill: circle, knock: "M 8.5 8.5 L 15.5 15.5 M 15.5 8.5 L 8.5 15.5" },
        "checkmark.circle.fill": { fill: circle, knock: "M 7.5 12.5 L 10.5 15.5 L 16.5 8.5" },
        "info.circle": { stroke: circle + " M 12 11 L 12 16.5 M 12 7.6 L 12 7.7" },
        "checkmark.shield.fill": { fill: shield, knock: "M 8.5 12 L 11 14.5 L 15.5 9.5" },
        "checkmark.shield": { stroke: shield + " M 8.5 12 L 11 14.5 L 15.5 9.5" },
        "xmark.shield": { stroke: shield + " M 9.5 9.5 L 14.5 14.5 M 14.5 9.5 L 9.5 14.5" },
        "nosign": { stroke: circle + " M 5.3 5.3 L 18.7 18.7" },
        "magnifyingglass": { stroke: lens },
        "sparkle.magnifyingglass": { stroke: lens + " M 10 6.8 Q 10 10 13.2 10 Q 10 10 10 13.2 Q 10 10 6.8 10 Q 10 10 10 6.8 Z" },
        "text.bubble": { stroke: "M 4 4.5 L 20 4.5 Q 21 4.5 21 5.5 L 21 15.5 Q 21 16.5 20 16.5 L 10.5 16.5 L 6.5 20 L 6.5 16.5 L 4 16.5 Q 3 16.5 3 15.5 L 3 5.5 Q 3 4.5 4 4.5 Z M 7 8.5 L 17 8.5 M 7 12.5 L 14 12.5" },
        "lock.fill": { fill: "M 6 11 L 18 11 Q 19 11 19 12 L 19 20 Q 19 21 18 21 L 6 21 Q 5 21 5 20 L 5 12 Q 5 11 6 11 Z",
                       stroke: "M 8 11 L 8 7.5 A 4 4 0 0 1 16 7.5 L 16 11" }
    })
    readonly property string circle: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z"
    readonly property string shield: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z"
    readonly property string lens: "M 3.5 10 A 6.5 6.5 0 1 0 16.5 10 A 6.5 6.5 0 1 0 3.5 10 Z M 15 15 L 20.5 20.5"

    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property bool available: entry !== null || symbol.available
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    SymbolImage {
        id: symbol
        anchors.fill: parent
        visible: root.entry === null
        name: root.entry === null ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
    }

    Shape {
        visible: root.entry !== null
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2
        layer.enabled: root.effectsAvailable
        layer.samples: 4

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: root.color
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.fill ? root.entry.fill : "" }
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.stroke ? root.entry.stroke : "" }
        }
        ShapePath {
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth * 1.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
