import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the prayer sub-habits ("building.columns", "hands.and.sparkles", "book.closed") and the
// direction-neutral names of the chevrons and the forward arrow; any other name (the habits' and the
// categories' symbols among them) is drawn by HabitSymbol.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    // In a 24 by 24 box, outlined in the colour.
    readonly property var table: ({
        "building.columns": { stroke: "M 3 9 L 12 3.5 L 21 9 Z M 5.5 11.5 L 5.5 18 M 10 11.5 L 10 18 M 14 11.5 L 14 18 M 18.5 11.5 L 18.5 18 M 3 20.5 L 21 20.5" },
        "hands.and.sparkles": { stroke: "M 7 21 L 7 15 Q 4 12 5 8.5 L 8 12 M 17 21 L 17 15 Q 20 12 19 8.5 L 16 12 M 9.5 21 L 9.5 14 Q 12 12 14.5 14 L 14.5 21 M 12 2.5 Q 12 6 15 6 Q 12 6 12 9.5 Q 12 6 9 6 Q 12 6 12 2.5 Z" },
        "book.closed": { stroke: "M 6 3 L 18.5 3 L 18.5 18 L 6.5 18 Q 4.5 18 4.5 19.75 Q 4.5 21.5 6.5 21.5 L 18.5 21.5 M 4.5 19.75 L 4.5 4.5 Q 4.5 3 6 3 M 8.5 3 L 8.5 18" }
    })
    // Names of the kit's own set that stand for the requested one.
    readonly property var aliases: ({
        "chevron.backward": "chevron.left",
        "chevron.forward": "chevron.right",
        "arrow.forward": "arrow.right"
    })

    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    HabitSymbol {
        anchors.fill: parent
        visible: root.entry === null
        name: root.entry !== null ? "" : (root.aliases[root.name] !== undefined ? root.aliases[root.name] : root.name)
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
            PathSvg { path: root.entry && root.entry.stroke ? root.entry.stroke : "" }
        }
    }
}
