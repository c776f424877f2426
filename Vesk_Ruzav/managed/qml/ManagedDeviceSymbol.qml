import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the managed device screen and its header card in a 24 by 24 box, drawn like a text
// glyph: the tiles' ("shield.fill", "square.grid.2x2.fill", "globe", "wifi.slash", "checkmark.app.fill",
// "lock.fill", "slider.horizontal.3"), the location row's ("mappin.and.ellipse", "chevron.forward"), the
// devices' ("iphone", "desktopcomputer") and the battery levels ("battery.0" ... "battery.100"). Every
// other name goes to DrawnSymbol. "chevron.forward" points the other way right to left.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: Theme.palette(root).cardBackground

    readonly property string batteryBody: "M 3.5 7.5 L 18.5 7.5 Q 19.5 7.5 19.5 8.5 L 19.5 15.5 Q 19.5 16.5 18.5 16.5 L 3.5 16.5 Q 2.5 16.5 2.5 15.5 L 2.5 8.5 Q 2.5 7.5 3.5 7.5 Z M 21.5 10.5 L 21.5 13.5"
    function batteryFill(quarters) {
        if (quarters <= 0)
            return ""
        const end = 5 + 12 * quarters / 4
        return "M 5 10 L " + end + " 10 L " + end + " 14 L 5 14 Z"
    }
    readonly property var table: ({
        "shield.fill": { fill: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z" },
        "square.grid.2x2.fill": { fill: "M 4 4 L 10.5 4 L 10.5 10.5 L 4 10.5 Z M 13.5 4 L 20 4 L 20 10.5 L 13.5 10.5 Z "
                                      + "M 4 13.5 L 10.5 13.5 L 10.5 20 L 4 20 Z M 13.5 13.5 L 20 13.5 L 20 20 L 13.5 20 Z" },
        "globe": { stroke: "M 12 3 A 9 9 0 1 1 11.99 3 Z M 3 12 L 21 12 M 12 3 C 8 6 8 18 12 21 M 12 3 C 16 6 16 18 12 21 "
                           + "M 4.6 7.5 L 19.4 7.5 M 4.6 16.5 L 19.4 16.5" },
        "wifi.slash": { stroke: "M 2.5 9 Q 12 1 21.5 9 M 5.5 12.5 Q 12 7 18.5 12.5 M 8.7 15.8 Q 12 13 15.3 15.8 "
                                + "M 12 19.5 L 12 19.6 M 4 3.5 L 20 20.5" },
        "checkmark.app.fill": { fill: "M 7 3 L 17 3 Q 21 3 21 7 L 21 17 Q 21 21 17 21 L 7 21 Q 3 21 3 17 L 3 7 Q 3 3 7 3 Z",
                                knock: "M 7.5 12.5 L 10.5 15.5 L 16.5 8.5" },
        "lock.fill": { fill: "M 6 11 L 18 11 Q 19 11 19 12 L 19 20 Q 19 21 18 21 L 6 21 Q 5 21 5 20 L 5 12 Q 5 11 6 11 Z",
                       stroke: "M 8 11 L 8 7.5 A 4 4 0 0 1 16 7.5 L 16 11" },
        "slider.horizontal.3": { stroke: "M 3 6 L 21 6 M 3 12 L 21 12 M 3 18 L 21 18",
                                 fill: "M 14 4 L 17 4 L 17 8 L 14 8 Z M 6 10 L 9 10 L 9 14 L 6 14 Z M 11 16 L 14 16 L 14 20 L 11 20 Z" },
        "mappin.and.ellipse": { fill: "M 12 2.5 A 5 5 0 0 1 13 12.4 L 12 17 L 11 12.4 A 5 5 0 0 1 12 2.5 Z",
                                stroke: "M 6 16.5 Q 3 17.5 3 18.8 Q 3 21.5 12 21.5 Q 21 21.5 21 18.8 Q 21 17.5 18 16.5",
                                knock: "M 12 5.8 A 1.7 1.7 0 1 1 11.99 5.8 Z" },
        "chevron.forward": { stroke: "M 9 4.5 L 16.5 12 L 9 19.5", directional: true },
        "iphone": { stroke: "M 8.5 2.5 L 15.5 2.5 Q 17.5 2.5 17.5 4.5 L 17.5 19.5 Q 17.5 21.5 15.5 21.5 L 8.5 21.5 Q 6.5 21.5 6.5 19.5 L 6.5 4.5 Q 6.5 2.5 8.5 2.5 Z "
                              + "M 10.5 5 L 13.5 5" },
        "desktopcomputer": { stroke: "M 4 4 L 20 4 Q 21.5 4 21.5 5.5 L 21.5 15 Q 21.5 16.5 20 16.5 L 4 16.5 Q 2.5 16.5 2.5 15 L 2.5 5.5 Q 2.5 4 4 4 Z "
                                       + "M 12 16.5 L 12 20.5 M 8 20.5 L 16 20.5" },
        "battery.0": { stroke: batteryBody },
        "battery.25": { stroke: batteryBody, fill: batteryFill(1) },
        "battery.50": { stroke: batteryBody, fill: batteryFill(2) },
        "battery.75": { stroke: batteryBody, fill: batteryFill(3) },
        "battery.100": { stroke: batteryBody, fill: batteryFill(4) }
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
