import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The symbols of the managed rule screens, drawn in a 24 by 24 box like a text glyph: "hourglass",
// "magnifyingglass" and "circle" here, the editor's set ("infinity", "bolt.fill", "calendar", "globe",
// "square.grid.2x2", "arrow.forward", ...) through EditorSymbol. "arrow.forward" turns round in
// right-to-left layouts.
//
//     ManagedPickerSymbol { name: "hourglass"; pointSize: 18 }
Item {
    id: root

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var table: ({
        "hourglass": "M 6.5 3.5 L 17.5 3.5 M 6.5 20.5 L 17.5 20.5 M 7.5 3.5 C 7.5 9 12 10 12 12 C 12 14 7.5 15 7.5 20.5 M 16.5 3.5 C 16.5 9 12 10 12 12 C 12 14 16.5 15 16.5 20.5",
        "magnifyingglass": "M 10.5 4 A 6.5 6.5 0 1 1 10.49 4 Z M 15.2 15.2 L 20.5 20.5",
        "circle": "M 12 3 A 9 9 0 1 1 11.99 3 Z"
    })
    readonly property var path: table[name]

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)
    // Directional symbols point the other way in right-to-left layouts.
    transform: Scale {
        origin.x: root.width / 2
        xScale: root.LayoutMirroring.enabled && root.name === "arrow.forward" ? -1 : 1
    }

    EditorSymbol {
        anchors.fill: parent
        visible: root.path === undefined
        name: root.path === undefined ? root.name : ""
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
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: root.path !== undefined ? root.path : "" }
        }
    }
}
