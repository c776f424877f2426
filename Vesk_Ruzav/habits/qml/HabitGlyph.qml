import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The symbols of the tracker screen in a 24 by 24 box, drawn like a text glyph: the title bar's
// ("chart.bar.doc.horizontal", "calendar"), the card's ("flame.fill", "trash"). Every other name (the
// habits' and categories' symbols) goes to the habits' symbol set when the module has it, else to the
// kit's DrawnSymbol.
Item {
    id: root

    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var table: ({
        "chart.bar.doc.horizontal": { stroke: "M 6 3 L 15 3 L 19 7 L 19 21 L 6 21 Q 5 21 5 20 L 5 4 Q 5 3 6 3 Z "
                                              + "M 15 3 L 15 7 L 19 7 M 8.5 11 L 15.5 11 M 8.5 14.5 L 13 14.5 "
                                              + "M 8.5 18 L 14.5 18" },
        "calendar": { stroke: "M 5 5 L 19 5 Q 20.5 5 20.5 6.5 L 20.5 19 Q 20.5 20.5 19 20.5 L 5 20.5 "
                              + "Q 3.5 20.5 3.5 19 L 3.5 6.5 Q 3.5 5 5 5 Z M 3.5 9.5 L 20.5 9.5 M 8 3 L 8 6.5 "
                              + "M 16 3 L 16 6.5",
                      fill: "M 7 12.5 L 9 12.5 L 9 14.5 L 7 14.5 Z M 11 12.5 L 13 12.5 L 13 14.5 L 11 14.5 Z "
                            + "M 15 12.5 L 17 12.5 L 17 14.5 L 15 14.5 Z M 7 16 L 9 16 L 9 18 L 7 18 Z "
                            + "M 11 16 L 13 16 L 13 18 L 11 18 Z" },
        "flame.fill": { fill: "M 12 2.5 C 13 6 17.5 8.5 17.5 14 A 5.5 5.5 0 0 1 6.5 14 C 6.5 11 8 9.5 9 8.5 "
                              + "C 9 10.5 10 11.5 11 12 C 10.5 8.5 11 5 12 2.5 Z" },
        "trash": { stroke: "M 4 6.5 L 20 6.5 M 9.5 6.5 L 9.5 4 L 14.5 4 L 14.5 6.5 M 6 6.5 L 7 20 Q 7 21 8 21 "
                           + "L 16 21 Q 17 21 17 20 L 18 6.5 M 10 10 L 10 17.5 M 14 10 L 14 17.5" }
    })
    readonly property var entry: table[name] !== undefined ? table[name] : null
    readonly property real lineWidth: 1.7 + Math.max(0, weight - Font.Normal) / 100 * 0.3

    // The habits' own symbol set, when this module has it.
    readonly property var habitSymbols: {
        const component = Qt.createComponent(Qt.resolvedUrl("HabitSymbol.qml"), Component.PreferSynchronous)
        return component.status === Component.Ready ? component : null
    }

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    Loader {
        anchors.fill: parent
        active: root.entry === null
        sourceComponent: root.habitSymbols !== null ? habitSymbol : drawnSymbol
    }

    Component {
        id: habitSymbol
        Item {
            id: holder
            // Made through the component found above, so that this file loads while the set is absent.
            Component.onCompleted: root.habitSymbols.createObject(holder, {
                "name": Qt.binding(() => root.name),
                "pointSize": Qt.binding(() => root.pointSize),
                "color": Qt.binding(() => root.color),
                "width": Qt.binding(() => holder.width),
                "height": Qt.binding(() => holder.height)
            })
        }
    }

    Component {
        id: drawnSymbol
        DrawnSymbol {
            name: root.name
            pointSize: root.pointSize
            weight: root.weight
            color: root.color
        }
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
    }
}
