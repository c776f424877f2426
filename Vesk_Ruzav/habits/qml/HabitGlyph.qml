import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// A symbol of the tracker screen in a 24 by 24 box, drawn like a text glyph: the report button's
// "chart.bar.doc.horizontal" here, every other name (the habits', the categories', "calendar",
// "flame.fill", "trash") by HabitSymbol.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var table: ({
        "chart.bar.doc.horizontal": { stroke: "M 6 3 L 15 3 L 19 7 L 19 21 L 6 21 Q 5 21 5 20 L 5 4 Q 5 3 6 3 Z "
                                              + "M 15 3 L 15 7 L 19 7 M 8.5 11 L 15.5 11 M 8.5 14.5 L 13 14.5 "
                                              + "M 8.5 18 L 14.5 18" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    HabitSymbol {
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
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry ? root.entry.stroke : "" }
        }
    }
}
