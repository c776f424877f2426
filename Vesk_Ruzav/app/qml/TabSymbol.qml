import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the tabs and the screens of the main window ("house", "house.fill", "chart.bar", ...),
// line artwork in a 24 by 24 box like the kit's SymbolImage; a ".fill" variant fills the outline and
// draws its inner marks in `knockoutColor`. A name the set lacks draws nothing.
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    // The colour of the marks cut out of a filled symbol.
    property color knockoutColor: Theme.palette(root).appBackground

    // {stroke: outline and marks, fill: filled outline, knockout: marks drawn over the fill}.
    readonly property var symbols: ({
        "house": { stroke: "M4 10.5 L12 3.5 L20 10.5 V20 H14 V14.5 H10 V20 H4 Z" },
        "house.fill": { fill: "M4 10.5 L12 3.5 L20 10.5 V20 H14 V14.5 H10 V20 H4 Z", knockout: "M10.9 20.6 V15.6 H13.1 V20.6" },
        "hand.raised": { stroke: "M8 13 V6 A1.5 1.5 0 0 1 11 6 V11 M11 6 V4.5 A1.5 1.5 0 0 1 14 4.5 V11 M14 5.5 A1.5 1.5 0 0 1 17 5.5 V12 M17 8.5 A1.5 1.5 0 0 1 20 8.5 V14 C20 18 17 21 13 21 C10 21 8.5 19.5 7 17 L4.5 13.5 A1.5 1.5 0 0 1 7 12 L8 13" },
        // The filled hand keeps its fingers apart with cut-out lines, so it still reads as a hand at sidebar size.
        "hand.raised.fill": { fill: "M8 13 V6 A1.5 1.5 0 0 1 11 6 V4.5 A1.5 1.5 0 0 1 14 4.5 V5.5 A1.5 1.5 0 0 1 17 5.5 V8.5 A1.5 1.5 0 0 1 20 8.5 V14 C20 18 17 21 13 21 C10 21 8.5 19.5 7 17 L4.5 13.5 A1.5 1.5 0 0 1 7 12 Z",
                              knockout: "M11 5.5 V11.5 M14 5 V11.5 M17 8 V12.5" },
        "checkmark.circle": { stroke: "M12 3 A9 9 0 1 0 12.01 3 Z M8 12.5 L11 15.5 L16.5 9" },
        "checkmark.circle.fill": { fill: "M12 3 A9 9 0 1 0 12.01 3 Z", knockout: "M8 12.5 L11 15.5 L16.5 9" },
        "moon.stars": { stroke: "M19.5 14.5 A8 8 0 1 1 9.5 4.5 A6.5 6.5 0 0 0 19.5 14.5 Z M17 3 V7 M15 5 H19" },
        "moon.stars.fill": { fill: "M19.5 14.5 A8 8 0 1 1 9.5 4.5 A6.5 6.5 0 0 0 19.5 14.5 Z", stroke: "M17 3 V7 M15 5 H19" },
        "figure.and.child.holdinghands": { stroke: "M7 3 A2 2 0 1 0 7.01 3 Z M7 8 V15 M7 15 L5 21 M7 15 L9 21 M7 10.5 L12 13.5 L16 13.5 M16 8.2 A1.6 1.6 0 1 0 16.01 8.2 Z M16 12.5 V17 M16 17 L14.5 21 M16 17 L17.5 21" },
        "chart.bar": { stroke: "M4 20 V13 H7.5 V20 Z M10.25 20 V5 H13.75 V20 Z M16.5 20 V10 H20 V20 Z" },
        "chart.bar.fill": { fill: "M4 20 V13 H7.5 V20 Z M10.25 20 V5 H13.75 V20 Z M16.5 20 V10 H20 V20 Z" },
        "person": { stroke: "M12 4 A3.8 3.8 0 1 0 12.01 4 Z M4.5 20.5 C5.3 16.5 8.3 14.5 12 14.5 C15.7 14.5 18.7 16.5 19.5 20.5 Z" },
        "person.fill": { fill: "M12 4 A3.8 3.8 0 1 0 12.01 4 Z M4.5 20.5 C5.3 16.5 8.3 14.5 12 14.5 C15.7 14.5 18.7 16.5 19.5 20.5 Z" },
        "lock.fill": { fill: "M6 11 H18 V20 H6 Z", stroke: "M8.5 11 V8 A3.5 3.5 0 0 1 15.5 8 V11" },
        "shield": { stroke: "M12 3 L19.5 6 V11.5 C19.5 16 16.3 19.5 12 21 C7.7 19.5 4.5 16 4.5 11.5 V6 Z" },
        "leaf": { stroke: "M5 19 C5 10 10 5 19.5 4.5 C19.5 14 14.5 19 5 19 Z M5 19 L13 11" }
    })
    readonly property var symbol: symbols[name] !== undefined ? symbols[name] : ({})
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    Shape {
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            fillColor: root.color
            strokeColor: root.color
            strokeWidth: root.symbol.fill !== undefined ? root.lineWidth : 0
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.fill !== undefined ? root.symbol.fill : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.stroke !== undefined ? root.symbol.stroke : "" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.knockoutColor
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.symbol.knockout !== undefined ? root.symbol.knockout : "" }
        }
    }
}
