import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The symbols of the habit report in a 24 by 24 box like a text glyph: the period row's
// ("chevron.backward.circle.fill", "chevron.forward.circle.fill"), the empty report's
// ("chart.bar.doc.horizontal"), the week's ("trophy.fill", "medal.fill"), the figures'
// ("arrow.clockwise.circle.fill", "flame.fill") and the prayer deeds' ("building.columns",
// "hands.and.sparkles", "book.closed"). Every other name (a habit's symbol) goes to HabitSymbol.
// The two chevrons point the other way right to left.
//
//     HabitReportSymbol { name: "flame.fill"; pointSize: 9; weight: Font.Medium; color: tones.red }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    // The marks cut into filled symbols.
    property color knockoutColor: "white"

    readonly property string circle: "M 12 2.5 A 9.5 9.5 0 1 1 11.99 2.5 Z"
    readonly property var table: ({
        "chevron.backward.circle.fill": { fill: circle, knock: "M 13.5 7.5 L 9 12 L 13.5 16.5", directional: true },
        "chevron.forward.circle.fill": { fill: circle, knock: "M 10.5 7.5 L 15 12 L 10.5 16.5", directional: true },
        "arrow.clockwise.circle.fill": {
            fill: circle,
            knock: "M 16.3 12.5 A 4.4 4.4 0 1 1 14.9 8.6 M 15.6 5.9 L 15.3 8.9 L 12.3 8.7"
        },
        "chart.bar.doc.horizontal": {
            stroke: "M 6 2.5 L 14.5 2.5 L 19.5 7.5 L 19.5 20 Q 19.5 21.5 18 21.5 L 6 21.5 Q 4.5 21.5 4.5 20 L 4.5 4 Q 4.5 2.5 6 2.5 Z "
                + "M 14.5 2.5 L 14.5 7.5 L 19.5 7.5 M 8 11 L 15 11 M 8 14.5 L 12 14.5 M 8 18 L 16 18"
        },
        "trophy.fill": {
            fill: "M 7 3.5 L 17 3.5 L 17 9 C 17 12 15 14 12 14 C 9 14 7 12 7 9 Z M 10.8 14 L 13.2 14 L 13.2 17.5 L 10.8 17.5 Z "
                + "M 7.5 18 L 16.5 18 L 16.5 20.5 L 7.5 20.5 Z",
            stroke: "M 7 5.5 L 4 5.5 C 4 8.5 5.3 10 7.3 10.6 M 17 5.5 L 20 5.5 C 20 8.5 18.7 10 16.7 10.6"
        },
        "medal.fill": {
            stroke: "M 7.5 2.5 L 10.5 9.5 M 16.5 2.5 L 13.5 9.5",
            fill: "M 12 9 A 6 6 0 1 1 11.99 9 Z",
            knock: "M 12 12.3 L 12.9 14.2 L 14.9 14.4 L 13.4 15.7 L 13.8 17.7 L 12 16.7 L 10.2 17.7 L 10.6 15.7 L 9.1 14.4 L 11.1 14.2 Z"
        },
        "flame.fill": {
            fill: "M 12 2.5 C 13 6 17.5 8 17.5 14 C 17.5 18 15 21.5 12 21.5 C 9 21.5 6.5 18.5 6.5 15 C 6.5 12 8 10.5 9 9.5 "
                + "C 9 11.5 10 12.5 11 13 C 10.5 9 11 5.5 12 2.5 Z"
        },
        "building.columns": {
            stroke: "M 3 8.5 L 12 3 L 21 8.5 Z M 3.5 20.5 L 20.5 20.5 M 4.5 17.5 L 19.5 17.5 "
                + "M 6.5 11 L 6.5 15 M 10 11 L 10 15 M 14 11 L 14 15 M 17.5 11 L 17.5 15"
        },
        "hands.and.sparkles": {
            stroke: "M 4.5 21 L 4.5 15 L 8.5 10 L 10.2 11.3 L 8.5 15 M 19.5 21 L 19.5 15 L 15.5 10 L 13.8 11.3 L 15.5 15",
            fill: "M 12 2.5 Q 12.4 5.6 15.5 6 Q 12.4 6.4 12 9.5 Q 11.6 6.4 8.5 6 Q 11.6 5.6 12 2.5 Z "
                + "M 18.5 3 Q 18.7 4.3 20 4.5 Q 18.7 4.7 18.5 6 Q 18.3 4.7 17 4.5 Q 18.3 4.3 18.5 3 Z"
        },
        "book.closed": {
            stroke: "M 6.5 2.5 L 19 2.5 L 19 17.5 L 6.5 17.5 Q 4.5 17.5 4.5 19.5 Q 4.5 21.5 6.5 21.5 L 19 21.5 "
                + "M 4.5 19.5 L 4.5 4.5 Q 4.5 2.5 6.5 2.5 M 9 2.5 L 9 17.5"
        }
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
