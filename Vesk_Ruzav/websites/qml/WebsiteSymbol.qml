import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the website pieces in a 24 by 24 box like a text glyph: "exclamationmark.triangle.fill"
// (its mark cut out) and "arrow.turn.down.right" here, every other name ("xmark.circle.fill",
// "info.circle", ...) through DrawnSymbol. The turned arrow points the other way right to left.
//
//     WebsiteSymbol { name: "arrow.turn.down.right"; pointSize: 12; color: "orange" }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var table: ({
        "exclamationmark.triangle.fill": {
            fill: "M 12 3 L 22 20.5 L 2 20.5 Z",
            knock: "M 12 9 L 12 14 M 12 17 L 12 17.2"
        },
        "arrow.turn.down.right": {
            stroke: "M 5 4 L 5 11 Q 5 15 9 15 L 19 15 M 15 11 L 19 15 L 15 19",
            directional: true
        }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.8 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    DrawnSymbol {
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
        ShapePath {
            strokeColor: "white"
            strokeWidth: root.lineWidth + 0.4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
