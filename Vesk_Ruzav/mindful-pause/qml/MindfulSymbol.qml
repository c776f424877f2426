import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the mindful-pause screens ("questionmark.circle", "hand.tap.fill", "wind",
// "checkmark.circle.fill", "arrow.clockwise", "checkmark.shield.fill", "globe", "hand.raised.fill",
// "clock.fill", "xmark.circle.fill", "lock.fill", "app"), drawn in a 24 by 24 box like a text glyph.
// Other names go to SymbolImage ("plus", "chevron.right", ...).
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    readonly property string circle: "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    readonly property var table: ({
        "questionmark.circle": { stroke: circle + " M 9.5 9.5 C 9.5 6.5 14.5 6.5 14.5 9.5 C 14.5 11.5 12 11.5 12 14 M 12 17 L 12 17.1" },
        "hand.tap.fill": { fill: "M 9 11 L 9 4.5 C 9 3 11.5 3 11.5 4.5 L 11.5 10 L 17 11 C 19 11.5 19.5 12.5 19 14.5 L 17.5 20.5 L 9.5 20.5 L 5.5 15 C 4.5 13.5 6.5 12 7.5 13 Z" },
        "wind": { stroke: "M 3 9 L 14 9 C 17 9 17 5 14.5 5 M 3 13 L 18 13 C 21 13 21 17 18.5 17 M 3 17 L 10 17" },
        "checkmark.circle.fill": { fill: circle, knock: "M 8 12.5 L 11 15.5 L 16.5 9" },
        "arrow.clockwise": { stroke: "M 18.5 12 A 6.5 6.5 0 1 1 16 6.8 M 16.5 3.5 L 16.5 7.5 L 12.5 7.5" },
        "checkmark.shield.fill": { fill: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z", knock: "M 8.5 12 L 11 14.5 L 15.5 9.5" },
        "globe": { stroke: circle + " M 3 12 L 21 12 M 12 3 C 8 7 8 17 12 21 C 16 17 16 7 12 3" },
        "hand.raised.fill": { fill: "M 7 12 L 7 6 C 7 4.8 9 4.8 9 6 L 9 4.5 C 9 3.3 11 3.3 11 4.5 L 11 4 C 11 2.8 13 2.8 13 4 L 13 5 C 13 3.8 15 3.8 15 5 L 15 13 L 16.5 11 C 17.5 10 19 11 18.3 12.3 L 15 19 C 14 20.5 13 21 11 21 L 10 21 C 8 21 7 19.5 7 17.5 Z" },
        "clock.fill": { fill: circle, knock: "M 12 7 L 12 12 L 15.5 14" },
        "xmark.circle.fill": { fill: circle, knock: "M 9 9 L 15 15 M 15 9 L 9 15" },
        "lock.fill": { fill: "M 5.5 11 L 18.5 11 L 18.5 21 L 5.5 21 Z M 8 11 L 8 7.5 C 8 2.5 16 2.5 16 7.5 L 16 11 L 14.5 11 L 14.5 7.5 C 14.5 4.5 9.5 4.5 9.5 7.5 L 9.5 11 Z" },
        "app": { stroke: "M 7 3.5 L 17 3.5 C 19 3.5 20.5 5 20.5 7 L 20.5 17 C 20.5 19 19 20.5 17 20.5 L 7 20.5 C 5 20.5 3.5 19 3.5 17 L 3.5 7 C 3.5 5 5 3.5 7 3.5 Z" }
    })
    readonly property var entry: table[name]

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    SymbolImage {
        anchors.fill: parent
        visible: root.entry === undefined
        name: root.entry === undefined ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
    }

    Shape {
        visible: root.entry !== undefined
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.weight >= Font.DemiBold ? 2.2 : 1.8
            fillColor: root.entry !== undefined && root.entry.fill !== undefined ? root.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry === undefined ? "" : (root.entry.fill !== undefined ? root.entry.fill : root.entry.stroke) }
        }
        ShapePath {
            strokeColor: root.entry !== undefined && root.entry.knock !== undefined ? root.knockoutColor : "transparent"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== undefined && root.entry.knock !== undefined ? root.entry.knock : "M 0 0" }
        }
    }
}
