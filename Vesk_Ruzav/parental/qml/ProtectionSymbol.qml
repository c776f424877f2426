import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The protection tabs' symbols in a 24 by 24 box, drawn like a text glyph: filled parts in `color`,
// outlines in `color`, marks cut into filled parts in `knockoutColor`. Names it does not draw go to the
// parental sheets' symbols ("timer", "clock") and from there to the kit ("nosign", "xmark",
// "chevron.up", ...).
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    property color knockoutColor: Theme.palette(root).cardBackground

    readonly property string circle: "M 2.5 12 A 9.5 9.5 0 1 0 21.5 12 A 9.5 9.5 0 1 0 2.5 12 Z"
    readonly property string shield: "M 12 2.5 L 19.5 5.5 L 19.5 11 C 19.5 16 16 19.5 12 21.5 C 8 19.5 4.5 16 4.5 11 L 4.5 5.5 Z"
    readonly property var table: ({
        "message.fill": { fill: "M 12 3.5 C 6.8 3.5 2.5 7 2.5 11.3 C 2.5 13.7 3.8 15.8 5.9 17.2 L 5 20.5 L 9 18.6 C 10 18.9 11 19 12 19 C 17.2 19 21.5 15.6 21.5 11.3 C 21.5 7 17.2 3.5 12 3.5 Z" },
        "apps.iphone": { stroke: "M 7.5 2.5 L 16.5 2.5 Q 18.5 2.5 18.5 4.5 L 18.5 19.5 Q 18.5 21.5 16.5 21.5 L 7.5 21.5 Q 5.5 21.5 5.5 19.5 L 5.5 4.5 Q 5.5 2.5 7.5 2.5 Z",
                         fill: "M 8 6.5 L 11 6.5 L 11 9.5 L 8 9.5 Z M 13 6.5 L 16 6.5 L 16 9.5 L 13 9.5 Z M 8 11.5 L 11 11.5 L 11 14.5 L 8 14.5 Z M 13 11.5 L 16 11.5 L 16 14.5 L 13 14.5 Z" },
        "square.grid.2x2": { stroke: "M 4 4 L 10.5 4 L 10.5 10.5 L 4 10.5 Z M 13.5 4 L 20 4 L 20 10.5 L 13.5 10.5 Z M 4 13.5 L 10.5 13.5 L 10.5 20 L 4 20 Z M 13.5 13.5 L 20 13.5 L 20 20 L 13.5 20 Z" },
        "clock.fill": { fill: circle, knock: "M 12 6.5 L 12 12 L 15.5 14" },
        "lock.open.fill": { fill: "M 4.5 11 L 15.5 11 Q 16.5 11 16.5 12 L 16.5 20 Q 16.5 21 15.5 21 L 4.5 21 Q 3.5 21 3.5 20 L 3.5 12 Q 3.5 11 4.5 11 Z",
                            stroke: "M 13 11 L 13 7.5 A 3.75 3.75 0 0 1 20.5 7.5 L 20.5 9.5" },
        "calendar": { stroke: "M 5 4.5 L 19 4.5 Q 20.5 4.5 20.5 6 L 20.5 19 Q 20.5 20.5 19 20.5 L 5 20.5 Q 3.5 20.5 3.5 19 L 3.5 6 Q 3.5 4.5 5 4.5 Z M 3.5 9 L 20.5 9 M 8 2.5 L 8 6 M 16 2.5 L 16 6" },
        "globe": { stroke: circle + " M 2.5 12 L 21.5 12 M 12 2.5 C 8 6.5 8 17.5 12 21.5 C 16 17.5 16 6.5 12 2.5" },
        "globe.badge.chevron.backward": { stroke: "M 19 9.5 A 8.5 8.5 0 1 0 11 20.5 M 2.5 11 L 12 11 M 11 2.5 C 7.5 6 7.5 16.5 11 20.5 M 11 2.5 C 13.5 5 14.3 8 14.3 10 M 21 14 L 16.5 17.5 L 21 21" },
        "plus.circle": { stroke: circle + " M 12 7.5 L 12 16.5 M 7.5 12 L 16.5 12" },
        "trash": { stroke: "M 3.5 6 L 20.5 6 M 9 6 L 9 3.5 L 15 3.5 L 15 6 M 5.5 6 L 6.5 20 Q 6.6 21 7.6 21 L 16.4 21 Q 17.4 21 17.5 20 L 18.5 6 M 10 10 L 10 17 M 14 10 L 14 17" },
        "play.rectangle": { stroke: "M 4.5 4.5 L 19.5 4.5 Q 21.5 4.5 21.5 6.5 L 21.5 17.5 Q 21.5 19.5 19.5 19.5 L 4.5 19.5 Q 2.5 19.5 2.5 17.5 L 2.5 6.5 Q 2.5 4.5 4.5 4.5 Z M 10 8.5 L 15.5 12 L 10 15.5 Z" },
        "film": { stroke: "M 4.5 3 L 19.5 3 L 19.5 21 L 4.5 21 Z M 8 3 L 8 21 M 16 3 L 16 21 M 4.5 7.5 L 8 7.5 M 4.5 12 L 8 12 M 4.5 16.5 L 8 16.5 M 16 7.5 L 19.5 7.5 M 16 12 L 19.5 12 M 16 16.5 L 19.5 16.5" },
        "minus.magnifyingglass": { stroke: "M 3.5 10 A 6.5 6.5 0 1 0 16.5 10 A 6.5 6.5 0 1 0 3.5 10 Z M 15 15 L 20.5 20.5 M 7 10 L 13 10" },
        "eye.slash": { stroke: "M 2 12 C 4.5 7.5 8 5.5 12 5.5 C 16 5.5 19.5 7.5 22 12 C 19.5 16.5 16 18.5 12 18.5 C 8 18.5 4.5 16.5 2 12 Z M 9 12 A 3 3 0 1 0 15 12 A 3 3 0 1 0 9 12 Z M 3.5 3.5 L 20.5 20.5" },
        "shield.checkered": { stroke: shield + " M 12 2.5 L 12 21.5 M 4.5 11 L 19.5 11",
                              fill: "M 12 3 L 18.8 5.9 L 18.8 11 L 12 11 Z M 12 11 L 5.3 11 C 5.6 15 8.2 18.3 12 20.8 Z" },
        "lock.shield": { stroke: shield, fill: "M 9 11.5 L 15 11.5 L 15 16 L 9 16 Z", knockless: true,
                         extra: "M 10.2 11.5 L 10.2 10 A 1.8 1.8 0 0 1 13.8 10 L 13.8 11.5" },
        "exclamationmark.triangle": { stroke: "M 12 3 L 21.5 20 L 2.5 20 Z M 12 9 L 12 14 M 12 16.8 L 12 17" },
        "pause.circle.fill": { fill: circle, knock: "M 9.8 8 L 9.8 16 M 14.2 8 L 14.2 16" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    ParentSheetSymbol {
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

        ShapePath {
            strokeColor: root.color
            strokeWidth: 0.6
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
            PathSvg { path: root.entry ? (root.entry.stroke ? root.entry.stroke : "") + (root.entry.extra ? " " + root.entry.extra : "") : "" }
        }
        ShapePath {
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth * 1.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.entry && root.entry.knock ? root.entry.knock : "" }
        }
    }
}
