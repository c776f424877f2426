import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the prayer settings sheet, the reminders card and the reminders' set-up card in a 24 by
// 24 box, drawn like a text glyph: the rows' ("function", "plusminus", "location.fill",
// "chevron.up.chevron.down"), the reminders' ("bell.badge.fill", "paperplane.fill", "arrow.forward",
// "speaker.wave.2.fill") and the prayers' ("sun.haze.fill", "sunrise.fill", "sun.max.fill",
// "cloud.sun.fill", "sunset.fill", "moon.stars.fill", "moon.fill"). Every other name goes to
// DrawnSymbol. "arrow.forward" points the other way right to left.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: Theme.palette(root).cardBackground

    readonly property string crescent: "M 13.5 3.5 A 8.5 8.5 0 1 0 20.5 15.5 A 7 7 0 0 1 13.5 3.5 Z"
    readonly property string horizonSun: "M 6.5 15 A 5.5 5.5 0 0 1 17.5 15 Z"
    readonly property var table: ({
        "function": { stroke: "M 16 4.5 Q 12.5 3.5 12 7 L 10.5 17.5 Q 10 20.5 7 19.8 M 8.5 10 L 15.5 10" },
        "plusminus": { stroke: "M 12 3.5 L 12 12.5 M 7.5 8 L 16.5 8 M 7 18.5 L 17 18.5" },
        "location.fill": { fill: "M 20.5 3.5 L 3.5 11 L 11 13 L 13 20.5 Z" },
        "chevron.up.chevron.down": { stroke: "M 8 9.5 L 12 5.5 L 16 9.5 M 8 14.5 L 12 18.5 L 16 14.5" },
        "bell.badge.fill": { fill: "M 11 4 C 7.5 4 6 7 6 10 L 6 14.5 L 4 17.5 L 18 17.5 L 16 14.5 L 16 10 "
                                   + "C 16 7 14.5 4 11 4 Z M 9 19.5 Q 11 22 13 19.5 Z "
                                   + "M 19 2.5 A 2.6 2.6 0 1 1 18.99 2.5 Z" },
        "paperplane.fill": { fill: "M 21 3 L 3 10.5 L 10 13.5 L 13.5 21 Z", knock: "M 10 13.5 L 16 8" },
        "arrow.forward": { stroke: "M 4.5 12 L 19 12 M 13 6 L 19 12 L 13 18", directional: true },
        "speaker.wave.2.fill": { fill: "M 3 9 L 7 9 L 12 4.5 L 12 19.5 L 7 15 L 3 15 Z",
                                 stroke: "M 15 9 Q 16.5 12 15 15 M 18 6.5 Q 21 12 18 17.5" },
        "sun.haze.fill": { fill: "M 6.5 13 A 5.5 5.5 0 0 1 17.5 13 Z",
                           stroke: "M 12 3 L 12 5 M 4.5 6.5 L 6 8 M 19.5 6.5 L 18 8 M 3 16 L 21 16 M 5 19.5 L 19 19.5" },
        "sunrise.fill": { fill: horizonSun,
                          stroke: "M 3 18.5 L 21 18.5 M 12 8 L 12 3 M 9.5 5.5 L 12 3 L 14.5 5.5 M 3.5 10 L 5 11.5 M 20.5 10 L 19 11.5" },
        "sun.max.fill": { fill: "M 12 7.5 A 4.5 4.5 0 1 1 11.99 7.5 Z",
                          stroke: "M 12 2 L 12 4 M 12 20 L 12 22 M 2 12 L 4 12 M 20 12 L 22 12 M 4.9 4.9 L 6.3 6.3 "
                                  + "M 17.7 17.7 L 19.1 19.1 M 4.9 19.1 L 6.3 17.7 M 17.7 6.3 L 19.1 4.9" },
        "cloud.sun.fill": { fill: "M 7 20 L 17.5 20 A 3.5 3.5 0 0 0 17.2 13 A 5 5 0 0 0 7.8 14 A 3 3 0 0 0 7 20 Z",
                            stroke: "M 8.5 9.5 A 4.5 4.5 0 0 1 16.5 8 M 12.5 2 L 12.5 3.5 M 5.5 5 L 6.5 6 M 19.5 5 L 18.5 6" },
        "sunset.fill": { fill: horizonSun,
                         stroke: "M 3 18.5 L 21 18.5 M 12 3 L 12 8 M 9.5 5.5 L 12 8 L 14.5 5.5 M 3.5 10 L 5 11.5 M 20.5 10 L 19 11.5" },
        "moon.stars.fill": { fill: crescent + " M 18.5 2.5 L 19.1 4 L 20.5 4.5 L 19.1 5 L 18.5 6.5 L 17.9 5 L 16.5 4.5 "
                                   + "L 17.9 4 Z" },
        "moon.fill": { fill: crescent }
    })

    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property bool mirrored: entry !== null && entry.directional === true && root.LayoutMirroring.enabled
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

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
        layer.enabled: root.effectsAvailable
        layer.samples: 4
        transform: Scale { origin.x: 12; xScale: root.mirrored ? -1 : 1 }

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
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
