import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The symbols of the time-limit pieces in a 24 by 24 box like a text glyph: "hourglass", "trash",
// "trash.fill" and "chevron.forward" (mirrored right to left) here, "exclamationmark.triangle.fill"
// (filled, with its mark drawn over it), every other name through the editor's symbols.
//
//     LimitSymbol { name: "hourglass"; pointSize: 16; color: "white" }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel
    // The colour of the warning triangle's mark: what lies under the symbol.
    property color markColor: "orange"

    readonly property var table: ({
        "hourglass": "M 6 3.5 L 18 3.5 M 6 20.5 L 18 20.5 M 7 3.5 C 7 9 12 10 12 12 C 12 14 7 15 7 20.5 M 17 3.5 C 17 9 12 10 12 12 C 12 14 17 15 17 20.5",
        "trash": "M 4 6.5 L 20 6.5 M 9.5 6.5 L 9.5 4 L 14.5 4 L 14.5 6.5 M 6 6.5 L 7 20 L 17 20 L 18 6.5 M 10 10 L 10 16.5 M 14 10 L 14 16.5",
        "trash.fill": "M 4 6.5 L 20 6.5 M 9.5 6.5 L 9.5 4 L 14.5 4 L 14.5 6.5 M 6 6.5 L 7 20 L 17 20 L 18 6.5 Z",
        "exclamationmark.triangle.fill": "M 12 3.5 L 21.5 20 L 2.5 20 Z",
        "chevron.forward": LanguageManager.isRightToLeft ? "M 15 5 L 8 12 L 15 19" : "M 9 5 L 16 12 L 9 19"
    })
    readonly property var path: table[name]
    readonly property bool filled: name === "trash.fill" || name === "exclamationmark.triangle.fill"

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    EditorSymbol {
        anchors.fill: parent
        visible: root.path === undefined
        name: visible ? root.name : ""
        pointSize: root.pointSize
        weight: root.weight
        color: root.color
    }

    Shape {
        visible: root.path !== undefined
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            strokeColor: root.color
            strokeWidth: 1.7 + Math.max(0, root.weight - Font.Normal) / 100 * 0.3
            fillColor: root.filled ? root.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.path !== undefined ? root.path : "" }
        }
    }
    // The triangle's mark, cut out of its fill.
    Rectangle {
        visible: root.name === "exclamationmark.triangle.fill"
        x: parent.width * 0.46; y: parent.height * 0.38
        width: parent.width * 0.08; height: parent.height * 0.26
        radius: width / 2
        color: root.markColor
    }
    Rectangle {
        visible: root.name === "exclamationmark.triangle.fill"
        x: parent.width * 0.46; y: parent.height * 0.7
        width: parent.width * 0.08; height: width
        radius: width / 2
        color: root.markColor
    }
}
