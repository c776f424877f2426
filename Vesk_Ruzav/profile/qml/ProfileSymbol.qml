import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The profile's symbols, drawn in a 24 by 24 box (`fill` filled, `stroke` outlined, in `color`). Names
// the table lacks are drawn by the kit.
Item {
    id: root

    property string name
    property real pointSize: 14
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property string circle: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z"
    readonly property string head: "M 8.5 8 A 3.5 3.5 0 1 0 15.5 8 A 3.5 3.5 0 1 0 8.5 8 Z"
    readonly property var table: ({
        "info.circle": { stroke: circle + " M 12 11 L 12 16.5 M 12 7.6 L 12 7.7" },
        "hand.thumbsup": { stroke: "M 3.5 11 L 7 11 L 7 20 L 3.5 20 Z M 7 11 L 10.5 4 Q 13 4 12.5 7 L 12 10 L 18.5 10 Q 20.5 10 20 12 L 18.5 18.5 Q 18 20 16.5 20 L 7 20" },
        "hand.raised": { stroke: "M 7 13 L 7 6 Q 7 4.5 8.5 4.5 Q 10 4.5 10 6 L 10 11 M 10 5 Q 10 3.5 11.5 3.5 Q 13 3.5 13 5 L 13 11 M 13 6 Q 13 4.5 14.5 4.5 Q 16 4.5 16 6 L 16 12 M 16 9 Q 16 7.5 17.5 7.5 Q 19 7.5 19 9 L 19 15 Q 19 21 13 21 Q 9 21 7 17 L 4.5 12.5 Q 4 11 5.5 10.8 Q 6.5 10.8 7 12" },
        "doc.text": { stroke: "M 6 3 L 14 3 L 19 8 L 19 21 L 6 21 Z M 14 3 L 14 8 L 19 8 M 9 12 L 16 12 M 9 15 L 16 15 M 9 18 L 13 18" },
        "exclamationmark.octagon": { stroke: "M 8.3 3 L 15.7 3 L 21 8.3 L 21 15.7 L 15.7 21 L 8.3 21 L 3 15.7 L 3 8.3 Z M 12 7.5 L 12 13 M 12 16.3 L 12 16.4" },
        "square.grid.3x3": { stroke: "M 4 4 L 20 4 L 20 20 L 4 20 Z M 9.3 4 L 9.3 20 M 14.7 4 L 14.7 20 M 4 9.3 L 20 9.3 M 4 14.7 L 20 14.7" },
        "square.and.arrow.up": { stroke: "M 8.5 9.5 L 5.5 9.5 L 5.5 21 L 18.5 21 L 18.5 9.5 L 15.5 9.5 M 12 14.5 L 12 2.5 M 8 6.5 L 12 2.5 L 16 6.5" },
        "trash.slash": { stroke: "M 4 6 L 20 6 M 9 6 L 9 3.5 L 15 3.5 L 15 6 M 6 6 L 7 21 L 17 21 L 18 6 M 3 3 L 21 21" },
        "headphones": { stroke: "M 4 16 L 4 12 A 8 8 0 0 1 20 12 L 20 16 M 4 14 L 7.5 14 L 7.5 20.5 L 4 20.5 Z M 20 14 L 16.5 14 L 16.5 20.5 L 20 20.5 Z" },
        "person.2": { stroke: "M 5 8.5 A 3 3 0 1 0 11 8.5 A 3 3 0 1 0 5 8.5 Z M 2.5 19 Q 2.5 14 8 14 Q 13.5 14 13.5 19 M 13.5 7.5 A 2.7 2.7 0 1 0 18.9 7.5 A 2.7 2.7 0 1 0 13.5 7.5 Z M 15.5 13 Q 21.5 12.5 21.5 18" },
        "person.crop.circle.badge.questionmark": { stroke: circle + " M 9 9 A 3 3 0 1 0 15 9 A 3 3 0 1 0 9 9 Z M 6 18.5 Q 8 15 12 15 Q 16 15 18 18.5" },
        "rectangle.portrait.and.arrow.right": { stroke: "M 13 7 L 13 3.5 L 4 3.5 L 4 20.5 L 13 20.5 L 13 17 M 9 12 L 21 12 M 17.5 8.5 L 21 12 L 17.5 15.5" },
        "globe": { stroke: circle + " M 2.5 12 L 21.5 12 M 12 2.5 Q 7 12 12 21.5 Q 17 12 12 2.5" },
        "circle.lefthalf.filled": { stroke: circle, fill: "M 12 2.5 A 9.5 9.5 0 0 0 12 21.5 Z" },
        "message.fill": { fill: "M 12 3.5 C 6.5 3.5 2.5 7 2.5 11.5 C 2.5 14 3.8 16.2 6 17.6 L 5 21 L 9.2 19 C 10.1 19.3 11 19.4 12 19.4 C 17.5 19.4 21.5 15.9 21.5 11.5 C 21.5 7 17.5 3.5 12 3.5 Z" },
        "person.fill": { fill: head + " M 4.5 20.5 Q 4.5 13.5 12 13.5 Q 19.5 13.5 19.5 20.5 Z" },
        "chevron.forward": { stroke: "M 9 4.5 L 16.5 12 L 9 19.5", directional: true },
        "building.2.fill": { fill: "M 3.5 21 L 3.5 8 L 11 4.5 L 11 21 Z M 12.5 21 L 12.5 9.5 L 20.5 9.5 L 20.5 21 Z" },
        "figure.2.and.child.holdinghands": { stroke: "M 4.5 5 A 2 2 0 1 0 8.5 5 A 2 2 0 1 0 4.5 5 Z M 15.5 5 A 2 2 0 1 0 19.5 5 A 2 2 0 1 0 15.5 5 Z M 10.5 12 A 1.5 1.5 0 1 0 13.5 12 A 1.5 1.5 0 1 0 10.5 12 Z M 6.5 9 L 6.5 21 M 17.5 9 L 17.5 21 M 6.5 12 L 10 15 M 17.5 12 L 14 15 M 12 14 L 12 21" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    SymbolImage {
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
        transform: Scale {
            origin.x: 12
            xScale: root.entry && root.entry.directional && root.LayoutMirroring.enabled ? -1 : 1
        }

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
    }
}
