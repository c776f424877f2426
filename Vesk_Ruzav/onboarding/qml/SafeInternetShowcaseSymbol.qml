import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The filled symbols of the Safe Internet showcase that the kit does not draw ("shield.fill",
// "eye.slash.fill", "hand.raised.fill", "dice.fill", "person.fill.viewfinder",
// "exclamationmark.shield.fill", "ladybug.fill", "moon.stars.fill"), in a 24 by 24 box like a text
// glyph: `fill` is filled in the colour, `stroke` outlined in it, `knock` drawn over the filled parts in
// the knockout colour. Other names go to DrawnSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: Theme.palette(root).cardBackground

    readonly property string shield: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z"
    readonly property var table: ({
        "shield.fill": { fill: root.shield },
        "exclamationmark.shield.fill": { fill: root.shield, knock: "M 12 7.5 L 12 12.5 M 12 15.8 L 12 15.9" },
        "eye.slash.fill": {
            fill: "M 2 12 C 5 6.5 9 5 12 5 C 15 5 19 6.5 22 12 C 19 17.5 15 19 12 19 C 9 19 5 17.5 2 12 Z",
            knock: "M 9.2 12 A 2.8 2.8 0 1 0 14.8 12 A 2.8 2.8 0 1 0 9.2 12 Z",
            stroke: "M 4 3.5 L 20.5 20"
        },
        "hand.raised.fill": {
            fill: "M 7 12 L 7 6 Q 7 4.8 8.2 4.8 Q 9.4 4.8 9.4 6 L 9.4 4 Q 9.4 2.8 10.6 2.8 Q 11.8 2.8 11.8 4 L 11.8 4.8 Q 11.8 3.6 13 3.6 Q 14.2 3.6 14.2 4.8 L 14.2 6 Q 14.2 4.8 15.4 4.8 Q 16.6 4.8 16.6 6 L 16.6 14 Q 16.6 20.5 11.5 20.5 Q 8 20.5 6.2 17.5 L 3.8 13.2 Q 3.3 12.2 4.3 11.7 Q 5.3 11.2 6 12.2 Z"
        },
        "dice.fill": {
            fill: "M 5.5 3.5 L 18.5 3.5 Q 20.5 3.5 20.5 5.5 L 20.5 18.5 Q 20.5 20.5 18.5 20.5 L 5.5 20.5 Q 3.5 20.5 3.5 18.5 L 3.5 5.5 Q 3.5 3.5 5.5 3.5 Z",
            knock: "M 8 8 L 8.1 8 M 16 8 L 16.1 8 M 12 12 L 12.1 12 M 8 16 L 8.1 16 M 16 16 L 16.1 16"
        },
        "person.fill.viewfinder": {
            stroke: "M 3 8 L 3 5 Q 3 3 5 3 L 8 3 M 16 3 L 19 3 Q 21 3 21 5 L 21 8 M 21 16 L 21 19 Q 21 21 19 21 L 16 21 M 8 21 L 5 21 Q 3 21 3 19 L 3 16",
            fill: "M 9.5 9 A 2.5 2.5 0 1 0 14.5 9 A 2.5 2.5 0 1 0 9.5 9 Z M 7 17.5 Q 7 13.5 12 13.5 Q 17 13.5 17 17.5 Z"
        },
        "ladybug.fill": {
            fill: "M 5 13 A 7 7 0 1 0 19 13 A 7 7 0 1 0 5 13 Z M 8.5 6.5 Q 12 3 15.5 6.5 Z",
            knock: "M 12 7 L 12 20 M 8.5 11 L 8.6 11 M 15.5 11 L 15.6 11 M 8.5 15.5 L 8.6 15.5 M 15.5 15.5 L 15.6 15.5",
            stroke: "M 9 4.5 L 7.5 2.5 M 15 4.5 L 16.5 2.5"
        },
        "moon.stars.fill": {
            fill: "M 11 3.5 A 8.5 8.5 0 1 0 20.5 14.5 A 7 7 0 0 1 11 3.5 Z",
            stroke: "M 17 3 L 17 7 M 15 5 L 19 5 M 20.5 8.5 L 20.5 10.5 M 19.5 9.5 L 21.5 9.5"
        }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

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
            strokeWidth: root.lineWidth * 1.3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== null && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
