import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the guard groups and their guards that the kit does not draw ("lock.shield.fill",
// "character.magnify", "text.magnifyingglass", "network.badge.shield.half.filled", "bolt.fill",
// "arrow.forward", ...), in a 24 by 24 box like a text glyph: `fill` is filled in the colour, `stroke`
// outlined in it, `knock` drawn over the filled parts in the knockout colour. Other names go to
// DrawnSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    readonly property string shield: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z"
    readonly property var table: ({
        "play.rectangle.on.rectangle.fill": {
            fill: "M 6 7 L 19 7 Q 21 7 21 9 L 21 18 Q 21 20 19 20 L 6 20 Q 4 20 4 18 L 4 9 Q 4 7 6 7 Z",
            stroke: "M 7 4 L 18 4",
            knock: "M 10.5 10.5 L 15.5 13.5 L 10.5 16.5 Z"
        },
        "magnifyingglass.circle.fill": {
            fill: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z",
            knock: "M 7.5 11 A 3.5 3.5 0 1 0 14.5 11 A 3.5 3.5 0 1 0 7.5 11 Z M 13.6 13.6 L 16.5 16.5"
        },
        "character.magnify": {
            stroke: "M 3 15 L 6.5 5 L 10 15 M 4.2 11.5 L 8.8 11.5 M 12 12.5 A 4.5 4.5 0 1 0 21 12.5 A 4.5 4.5 0 1 0 12 12.5 Z M 19.8 15.8 L 22 18"
        },
        "lock.shield.fill": {
            fill: root.shield,
            knock: "M 9.5 12 L 14.5 12 L 14.5 16 L 9.5 16 Z M 10.5 12 L 10.5 10.5 A 1.5 1.5 0 0 1 13.5 10.5 L 13.5 12"
        },
        "text.magnifyingglass": {
            stroke: "M 3 5 L 15 5 M 3 9 L 10 9 M 3 13 L 8 13 M 11 14 A 4 4 0 1 0 19 14 A 4 4 0 1 0 11 14 Z M 18 17 L 21 20"
        },
        "network.badge.shield.half.filled": {
            stroke: "M 2.5 11 A 8.5 8.5 0 0 1 19 8 M 2.5 11 L 10 11 M 10.7 2.6 C 7.5 5.5 7.5 16 10.5 19.5 M 10.7 2.6 C 12.8 4.4 13.8 6.5 14 8.5 M 4 6 L 16.5 6 M 4 16 L 9.5 16 M 10.5 19.5 A 8.5 8.5 0 0 1 2.5 11",
            fill: "M 17 11 L 21.5 12.8 L 21.5 15.5 C 21.5 18.5 19.5 20.5 17 21.5 Z",
            knock: ""
        },
        "bolt.fill": { fill: "M 13.5 2.5 L 5 13.5 L 11 13.5 L 10 21.5 L 19 10 L 13 10 Z" },
        "arrow.forward": { stroke: "M 4.5 12 L 19 12 M 13 6 L 19 12 L 13 18", directional: true }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3
    readonly property bool mirrored: entry !== null && entry.directional === true && root.LayoutMirroring.enabled

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    DrawnSymbol {
        anchors.fill: parent
        visible: root.entry === null
        name: root.entry === null ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
        knockoutColor: root.knockoutColor
    }

    Shape {
        visible: root.entry !== null
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2
        transform: Scale { origin.x: 12; origin.y: 12; xScale: root.mirrored ? -1 : 1 }

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: root.color
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== null && root.entry.fill ? root.entry.fill : "" }
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== null && root.entry.stroke ? root.entry.stroke : "" }
        }
        ShapePath {
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth * 1.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== null && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
