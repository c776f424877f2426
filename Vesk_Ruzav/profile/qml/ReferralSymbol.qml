import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The referral screens' symbols, drawn in a 24 by 24 box at a font size like a text glyph: "gift.fill",
// "person.fill.badge.plus", "doc.on.doc", "square.and.arrow.up", "exclamationmark.triangle.fill";
// any other name is drawn by the kit's SymbolImage ("checkmark", "chevron.right").
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property real lineWidth: weight >= Font.Bold ? 2.4 : (weight >= Font.DemiBold ? 2.1 : 1.8)
    // fill: filled and outlined; stroke: outlined; knock: outlined in the background of the filled parts.
    readonly property var table: ({
        "gift.fill": { fill: "M 3 9 L 21 9 L 21 13 L 3 13 Z M 5 13 L 19 13 L 19 21 L 5 21 Z",
                       knock: "M 12 9 L 12 21 M 12 9 C 9 4 5 6 8 9 M 12 9 C 15 4 19 6 16 9" },
        "person.fill.badge.plus": { fill: "M 10 3.5 A 3.8 3.8 0 1 1 9.99 3.5 Z M 2.5 20 C 2.5 14 6 12.5 10 12.5 C 14 12.5 17.5 14 17.5 20 Z",
                                    stroke: "M 19.5 7 L 19.5 13 M 16.5 10 L 22.5 10" },
        "doc.on.doc": { stroke: "M 8 7 L 8 4 L 19 4 L 19 17 L 16 17 M 5 7 L 16 7 L 16 20 L 5 20 Z" },
        "square.and.arrow.up": { stroke: "M 12 3 L 12 15 M 8 7 L 12 3 L 16 7 M 8.5 10 L 5 10 L 5 21 L 19 21 L 19 10 L 15.5 10" },
        "exclamationmark.triangle.fill": { fill: "M 12 2.5 L 22.5 20.5 L 1.5 20.5 Z",
                                           knock: "M 12 9 L 12 14.5 M 12 17.3 L 12 17.5" }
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
        width: 24
        height: 24
        anchors.centerIn: parent
        scale: root.width / 24
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.samples: 4

        ShapePath {
            strokeColor: root.color
            fillColor: root.color
            strokeWidth: 1
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.fill ? root.entry.fill : "" }
        }
        ShapePath {
            strokeColor: root.color
            fillColor: "transparent"
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.stroke ? root.entry.stroke : "" }
        }
        ShapePath {
            strokeColor: Qt.rgba(0, 0, 0, 0.35)
            fillColor: "transparent"
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
