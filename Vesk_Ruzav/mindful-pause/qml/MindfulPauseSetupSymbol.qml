import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the setup screen, the app picker and the home card that the kit does not draw
// ("globe", "trash", "wind", "arrow.forward", and the generic application icon "app.generic"), in a
// 24 by 24 box like a text glyph. Other names go to DrawnSymbol.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: "white"

    readonly property var table: ({
        "globe": "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z M 2.5 12 L 21.5 12 "
                 + "M 12 2.5 C 7.5 7 7.5 17 12 21.5 M 12 2.5 C 16.5 7 16.5 17 12 21.5 "
                 + "M 4.5 7 C 9 8.5 15 8.5 19.5 7 M 4.5 17 C 9 15.5 15 15.5 19.5 17",
        "trash": "M 4 6.5 L 20 6.5 M 9.5 6.5 L 9.5 4 L 14.5 4 L 14.5 6.5 M 6 6.5 L 7 20.5 L 17 20.5 L 18 6.5 "
                 + "M 10 10 L 10 17 M 14 10 L 14 17",
        "wind": "M 3 9 L 14 9 A 3 3 0 1 0 11 6 M 3 13 L 18 13 A 3 3 0 1 1 15 16 M 3 17 L 9 17",
        "arrow.forward": "M 4.5 12 L 19 12 M 13 6 L 19 12 L 13 18",
        "app.generic": "M 6 3 L 18 3 Q 21 3 21 6 L 21 18 Q 21 21 18 21 L 6 21 Q 3 21 3 18 L 3 6 Q 3 3 6 3 Z "
                       + "M 8 16 L 12 7 L 16 16 M 9.5 13 L 14.5 13"
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3
    // Arrows point the way of the reading direction.
    readonly property bool mirrored: name === "arrow.forward" && root.LayoutMirroring.enabled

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
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry !== null ? root.entry : "" }
        }
    }
}
