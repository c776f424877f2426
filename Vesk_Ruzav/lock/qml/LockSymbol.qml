import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The few symbols of the emergency-code screens ("key.fill", "clock", "clock.fill", "doc.on.doc",
// "exclamationmark.triangle.fill", "info.circle.fill", "shield.checkmark"), drawn in a 24 by 24 box
// like a text glyph. Other names go to SymbolImage.
Item {
    id: root

    property string name
    property real pointSize: 17
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    readonly property string circle: "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    readonly property var table: ({
        "key.fill": { fill: "M 8 4 A 5 5 0 1 1 7.99 4 Z M 11 12 L 20 12 L 20 15 L 18 15 L 18 17 L 15.5 17 L 15.5 15 L 11 15 Z",
                      knock: "M 6.5 9 L 6.6 9" },
        "clock": { stroke: circle + " M 12 7 L 12 12 L 15.5 14" },
        "clock.fill": { fill: circle, knock: "M 12 7 L 12 12 L 15.5 14" },
        "doc.on.doc": { stroke: "M 8 7 L 8 4 L 19 4 L 19 16 L 16 16 M 5 8 L 16 8 L 16 20 L 5 20 Z" },
        "exclamationmark.triangle.fill": { fill: "M 12 3 L 22 20.5 L 2 20.5 Z", knock: "M 12 9 L 12 14.5 M 12 17.4 L 12 17.5" },
        "info.circle.fill": { fill: circle, knock: "M 12 11 L 12 16.5 M 12 7.6 L 12 7.7" },
        "shield.checkmark": { stroke: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z M 8.5 12 L 11 14.5 L 15.5 9.5" }
    })
    readonly property var entry: table[name]

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    SymbolImage {
        anchors.fill: parent
        visible: root.entry === undefined
        name: root.entry === undefined ? root.name : ""
        pointSize: root.pointSize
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
            strokeWidth: 1.8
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
            PathSvg { path: root.entry !== undefined && root.entry.knock !== undefined ? root.entry.knock : "M 0 0" }
        }
    }
}
