import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the parental screens in a 24 by 24 box like a text glyph: the protection tabs'
// ("message.fill", "square.grid.3x3.fill", "globe", "checkerboard.shield"), the devices' ("iphone",
// "desktopcomputer"), the guide's ("square.and.arrow.down", "face.smiling", "key"), the details page's
// ("xmark.shield.fill", "questionmark", "arrow.triangle.2.circlepath") and "chevron.forward",
// "person.2.fill", "arrow.clockwise". Every other name ("lock.fill", "checkmark.shield.fill", "plus",
// "timer", ...) goes to DrawnSymbol. "chevron.forward" points the other way right to left.
//
//     ParentalSymbol { name: "iphone"; pointSize: 13; weight: Font.Medium; color: colors.secondaryLabel }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    // The marks cut into filled symbols.
    property color knockoutColor: "white"

    readonly property string circle: "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    readonly property string shield: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z"
    readonly property var table: ({
        "message.fill": {
            fill: "M 12 3.5 C 17 3.5 21 6.8 21 11 C 21 15.2 17 18.5 12 18.5 C 11 18.5 10 18.4 9.1 18.1 L 4.5 20.5 L 5.6 16.3 C 4 15 3 13.1 3 11 C 3 6.8 7 3.5 12 3.5 Z"
        },
        "square.grid.3x3.fill": {
            fill: "M 3.5 3.5 L 7.5 3.5 L 7.5 7.5 L 3.5 7.5 Z M 10 3.5 L 14 3.5 L 14 7.5 L 10 7.5 Z M 16.5 3.5 L 20.5 3.5 L 20.5 7.5 L 16.5 7.5 Z "
                + "M 3.5 10 L 7.5 10 L 7.5 14 L 3.5 14 Z M 10 10 L 14 10 L 14 14 L 10 14 Z M 16.5 10 L 20.5 10 L 20.5 14 L 16.5 14 Z "
                + "M 3.5 16.5 L 7.5 16.5 L 7.5 20.5 L 3.5 20.5 Z M 10 16.5 L 14 16.5 L 14 20.5 L 10 20.5 Z M 16.5 16.5 L 20.5 16.5 L 20.5 20.5 L 16.5 20.5 Z"
        },
        "globe": {
            stroke: "M 12 3 A 9 9 0 1 1 11.99 3 Z M 3 12 L 21 12 M 12 3 C 8 6 8 18 12 21 M 12 3 C 16 6 16 18 12 21 "
                + "M 4.6 7.5 L 19.4 7.5 M 4.6 16.5 L 19.4 16.5"
        },
        "checkerboard.shield": {
            stroke: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z",
            fill: "M 8 7.5 L 12 7.5 L 12 11.5 L 8 11.5 Z M 12 11.5 L 16 11.5 L 16 15.5 L 12 15.5 Z"
        },
        "iphone": {
            stroke: "M 8.5 2.5 L 15.5 2.5 Q 17.5 2.5 17.5 4.5 L 17.5 19.5 Q 17.5 21.5 15.5 21.5 L 8.5 21.5 Q 6.5 21.5 6.5 19.5 L 6.5 4.5 Q 6.5 2.5 8.5 2.5 Z "
                + "M 10.5 5 L 13.5 5"
        },
        "desktopcomputer": {
            stroke: "M 4 4 L 20 4 Q 21.5 4 21.5 5.5 L 21.5 15 Q 21.5 16.5 20 16.5 L 4 16.5 Q 2.5 16.5 2.5 15 L 2.5 5.5 Q 2.5 4 4 4 Z "
                + "M 12 16.5 L 12 20.5 M 8 20.5 L 16 20.5"
        },
        "chevron.forward": { stroke: "M 9 4.5 L 16.5 12 L 9 19.5", directional: true },
        "person.2.fill": {
            fill: "M 9 4 A 3.5 3.5 0 1 0 9.01 4 Z M 2.5 19.5 C 2.5 15.5 5.5 13 9 13 C 12.5 13 15.5 15.5 15.5 19.5 Z "
                + "M 16.5 5.5 A 3 3 0 1 0 16.51 5.5 Z M 17 13 C 19.5 13 21.5 15 21.5 18.5 L 17.2 18.5 C 17 16.5 16.6 15 15.6 13.7 C 16 13.3 16.5 13 17 13 Z"
        },
        "square.and.arrow.down": {
            stroke: "M 8 9.5 L 6 9.5 Q 4.5 9.5 4.5 11 L 4.5 19.5 Q 4.5 21 6 21 L 18 21 Q 19.5 21 19.5 19.5 L 19.5 11 Q 19.5 9.5 18 9.5 L 16 9.5 "
                + "M 12 2.5 L 12 15 M 8 11.5 L 12 15.5 L 16 11.5"
        },
        "face.smiling": { stroke: "M 12 3 A 9 9 0 1 1 11.99 3 Z M 8 14 Q 12 18 16 14 M 9 9.3 L 9 9.8 M 15 9.3 L 15 9.8" },
        "key": { stroke: "M 7.5 7.5 A 4.5 4.5 0 1 0 7.51 7.5 Z M 12 12 L 21 12 M 18 12 L 18 15 M 21 12 L 21 14.5" },
        "xmark.shield.fill": {
            fill: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z",
            knock: "M 9.5 9.5 L 14.5 14.5 M 14.5 9.5 L 9.5 14.5"
        },
        "questionmark": {
            stroke: "M 8.5 8.5 C 8.5 6 10 4.5 12 4.5 C 14 4.5 15.5 6 15.5 8 C 15.5 10.5 12 11 12 14 M 12 18.5 L 12 18.6"
        },
        "arrow.triangle.2.circlepath": {
            stroke: "M 5 11 A 7 7 0 0 1 17.6 7.2 M 19 13 A 7 7 0 0 1 6.4 16.8 M 18 3.2 L 18 7.4 L 13.8 7.4 M 6 20.8 L 6 16.6 L 10.2 16.6"
        },
        "arrow.clockwise": { stroke: "M 18.5 12 A 6.5 6.5 0 1 1 16.6 7.4 M 17 3 L 17 7.5 L 12.5 7.5" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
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
        transform: Scale {
            origin.x: 12
            xScale: root.entry && root.entry.directional && root.LayoutMirroring.enabled ? -1 : 1
        }

        ShapePath {
            strokeColor: root.entry && root.entry.fill ? root.color : "transparent"
            strokeWidth: root.lineWidth
            fillColor: root.entry && root.entry.fill ? root.color : "transparent"
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.fill ? root.entry.fill : "M 0 0" }
        }
        ShapePath {
            strokeColor: root.entry && root.entry.stroke ? root.color : "transparent"
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.stroke ? root.entry.stroke : "M 0 0" }
        }
        ShapePath {
            strokeColor: root.entry && root.entry.knock ? root.knockoutColor : "transparent"
            strokeWidth: root.lineWidth * 1.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "M 0 0" }
        }
    }
}
