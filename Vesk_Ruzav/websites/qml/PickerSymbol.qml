import QtQuick
import VeskRuzav.UiKit

// The symbols of the website pickers in a 24 by 24 box like a text glyph: the mode radio
// ("largecircle.fill.circle", "circle"), the check squares ("square", "checkmark.square.fill"), "xmark",
// "checkmark", "exclamationmark.triangle.fill" and the category icons ("person.2", "bag", ...,
// "square.grid.2x2"); any other name draws the grid. They are painted into an image (a Canvas), so that
// the scroll areas and strips that hold them clip them with every renderer, the software one included.
//
//     PickerSymbol { name: "checkmark.square.fill"; pointSize: 16; color: "#34c759" }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property string ring: "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    readonly property string box: "M 6.5 4 H 17.5 Q 20 4 20 6.5 V 17.5 Q 20 20 17.5 20 H 6.5 Q 4 20 4 17.5 V 6.5 Q 4 4 6.5 4 Z"
    readonly property var table: ({
        "xmark": { stroke: "M 6 6 L 18 18 M 18 6 L 6 18" },
        "checkmark": { stroke: "M 4.5 12.5 L 9.5 17.5 L 19.5 6.5" },
        "circle": { stroke: ring },
        "magnifyingglass": { stroke: "M 10.5 4 A 6.5 6.5 0 1 1 10.49 4 Z M 15.2 15.2 L 20.5 20.5" },
        "exclamationmark.triangle.fill": { fill: "M 12 3 L 22 20.5 L 2 20.5 Z", knock: "M 12 9 L 12 14 M 12 17 L 12 17.2" },
        "largecircle.fill.circle": { stroke: ring, fill: "M 12 7.5 A 4.5 4.5 0 1 1 11.99 7.5 Z" },
        "square": { stroke: box },
        "checkmark.square.fill": { fill: box, knock: "M 8 12.5 L 11 15.5 L 16.5 8.5" },
        "person.2": { stroke: "M 9 4.5 A 3 3 0 1 1 8.99 4.5 Z M 3 19 Q 3 13.5 9 13.5 Q 15 13.5 15 19 M 16 5.5 A 2.5 2.5 0 1 1 15.99 5.5 M 16.5 13.5 Q 21 13.5 21 18" },
        "infinity": { stroke: "M 12 12 C 9 7 3 7 3 12 C 3 17 9 17 12 12 C 15 7 21 7 21 12 C 21 17 15 17 12 12 Z" },
        "message": { stroke: "M 5 5 H 19 Q 21 5 21 7 V 14 Q 21 16 19 16 H 10 L 6 20 V 16 H 5 Q 3 16 3 14 V 7 Q 3 5 5 5 Z" },
        "newspaper": { stroke: "M 4 5 H 17 V 19 H 6 Q 4 19 4 17 Z M 17 9 H 20 V 17 Q 20 19 18 19 M 7 9 H 14 M 7 12 H 14 M 7 15 H 12" },
        "building.columns": { stroke: "M 3 9 L 12 4 L 21 9 Z M 5.5 11 V 17 M 10 11 V 17 M 14 11 V 17 M 18.5 11 V 17 M 3 19.5 H 21" },
        "bag": { stroke: "M 5 8 H 19 L 18 20 H 6 Z M 9 8 V 6.5 Q 9 3.5 12 3.5 Q 15 3.5 15 6.5 V 8" },
        "play.rectangle": { stroke: "M 5 5 H 19 Q 21 5 21 7 V 17 Q 21 19 19 19 H 5 Q 3 19 3 17 V 7 Q 3 5 5 5 Z", fill: "M 10 9 L 15 12 L 10 15 Z" },
        "trophy": { stroke: "M 7 4 H 17 V 9 Q 17 14 12 14 Q 7 14 7 9 Z M 7 6 H 4 Q 4 10 7 10.5 M 17 6 H 20 Q 20 10 17 10.5 M 12 14 V 18 M 8 20 H 16" },
        "text.alignleft": { stroke: "M 4 6 H 20 M 4 10 H 14 M 4 14 H 20 M 4 18 H 14" },
        "fork.knife": { stroke: "M 7 10 V 21 M 5 3 V 8 Q 5 10 7 10 Q 9 10 9 8 V 3 M 7 3 V 8 M 17 21 V 3 Q 20 5 20 12 H 17" },
        "gamecontroller": { stroke: "M 7 8 H 17 Q 21 8 21.5 14 Q 22 18 19 18 Q 17 18 15.5 15 H 8.5 Q 7 18 5 18 Q 2 18 2.5 14 Q 3 8 7 8 Z M 6 12.5 H 10 M 8 10.5 V 14.5 M 15 11.5 L 15 11.7 M 17 13.5 L 17 13.7" },
        "hourglass": { stroke: "M 6 3 H 18 M 6 21 H 18 M 7 3 Q 7 9 12 12 Q 17 9 17 3 M 7 21 Q 7 15 12 12 Q 17 15 17 21" },
        "heart": { stroke: "M 12 20 L 4.5 12.5 Q 2 10 3.5 7 Q 5.5 4 9 5 Q 11 6 12 8 Q 13 6 15 5 Q 18.5 4 20.5 7 Q 22 10 19.5 12.5 Z" },
        "square.grid.2x2": { stroke: "M 4 4 H 10 V 10 H 4 Z M 14 4 H 20 V 10 H 14 Z M 4 14 H 10 V 20 H 4 Z M 14 14 H 20 V 20 H 14 Z" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : table["square.grid.2x2"]
    readonly property real lineWidth: 1.8 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    onEntryChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onLineWidthChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const side = Math.min(width, height)
            if (side <= 0)
                return
            ctx.translate((width - side) / 2, (height - side) / 2)
            ctx.scale(side / 24, side / 24)
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.color
            ctx.fillStyle = root.color
            const entry = root.entry
            if (entry.fill) {
                ctx.beginPath()
                ctx.path = entry.fill
                ctx.fill()
                ctx.stroke()
            }
            if (entry.stroke) {
                ctx.beginPath()
                ctx.path = entry.stroke
                ctx.stroke()
            }
            if (entry.knock) {
                ctx.strokeStyle = "white"
                ctx.lineWidth = root.lineWidth + 0.4
                ctx.beginPath()
                ctx.path = entry.knock
                ctx.stroke()
            }
        }
    }
}
