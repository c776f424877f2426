import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the Safe Internet card in a 24 by 24 box ("globe.badge.chevron.backward", "bolt.fill",
// "pause.fill", "arrow.forward"), drawn at a font size and weight like a text glyph. Directional ones
// turn round in right-to-left layouts. A name the set does not have draws nothing.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    // {fill} paths are filled; {stroke} paths are drawn with a line that follows the weight.
    readonly property var symbols: ({
        "globe.badge.chevron.backward": {
            stroke: "M 11 3 A 8 8 0 1 0 11.01 3 M 3 11 H 19 M 11 3 C 7.5 6 7.5 16 11 19 M 11 3 C 14.5 6 14.5 16 11 19",
            badge: "M 23 16.5 L 20 19.5 L 23 22.5",
            thin: true,
            directional: false
        },
        "bolt.fill": { fill: "M 13.5 2 L 4.5 13.5 L 11 13.5 L 10 22 L 19.5 10 L 13 10 Z", directional: false },
        "pause.fill": { fill: "M 6 4 H 10 V 20 H 6 Z M 14 4 H 18 V 20 H 14 Z", directional: false },
        "arrow.forward": { stroke: "M 4 12 H 19 M 13 6 L 19 12 L 13 18", directional: true }
    })
    readonly property var symbol: symbols[name] !== undefined ? symbols[name] : null
    readonly property real lineWidth: weight >= Font.Black ? 2.8 : weight >= Font.Bold ? 2.4
                                      : weight >= Font.DemiBold ? 2.1 : 1.8

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    Shape {
        visible: root.symbol !== null
        width: 24
        height: 24
        anchors.centerIn: parent
        scale: root.pointSize * 1.2 / 24
        transform: Scale {
            origin.x: 12
            xScale: root.symbol !== null && root.symbol.directional && root.LayoutMirroring.enabled ? -1 : 1
        }

        ShapePath {
            fillColor: root.color
            strokeColor: "transparent"
            PathSvg { path: root.symbol !== null && root.symbol.fill !== undefined ? root.symbol.fill : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            // Detailed glyphs keep a finer line.
            strokeWidth: root.symbol !== null && root.symbol.thin === true ? root.lineWidth * 0.7 : root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol !== null && root.symbol.stroke !== undefined ? root.symbol.stroke : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol !== null && root.symbol.badge !== undefined ? root.symbol.badge : "" }
        }
    }
}
