import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the parental sheets that the kit does not draw ("timer", "clock", "app.badge.fill"),
// in a 24 by 24 box like a text glyph. Other names go to DrawnSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    readonly property var strokes: ({
        "timer": "M 4 13 A 8 8 0 1 0 20 13 A 8 8 0 1 0 4 13 Z M 10 2.5 L 14 2.5 M 12 2.5 L 12 5 M 12 13 L 15 9.5",
        "clock": "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 12 6.5 L 12 12 L 15.5 14"
    })
    readonly property var fills: ({
        "app.badge.fill": "M 6 4 L 15 4 Q 14 9 19 10 L 19 18 Q 19 21 16 21 L 6 21 Q 3 21 3 18 L 3 7 Q 3 4 6 4 Z "
                          + "M 16.5 5.5 A 3 3 0 1 0 22.5 5.5 A 3 3 0 1 0 16.5 5.5 Z"
    })
    readonly property string stroke: strokes[name] !== undefined ? strokes[name] : ""
    readonly property string fill: fills[name] !== undefined ? fills[name] : ""
    readonly property bool own: stroke !== "" || fill !== ""
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    DrawnSymbol {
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
            strokeColor: root.color
            strokeWidth: root.fill !== "" ? 0 : root.lineWidth
            fillColor: root.fill !== "" ? root.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.fill !== "" ? root.fill : root.stroke }
        }
    }
}
