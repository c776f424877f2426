import QtQuick
import VeskRuzav.UiKit

// A symbol on a round glass surface, for tiles and rows: the symbol at 0.4 of the diameter, semibold.
//
//     SymbolCircle { name: "clock"; size: 40 }
Item {
    id: root

    property string name
    property real size: 40
    property color color: Theme.palette(root).primaryLabel

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    GlassCircle {
        anchors.fill: parent
    }

    SymbolImage {
        objectName: "symbolCircleSymbol"
        anchors.centerIn: parent
        width: root.size * 0.4 * 1.2
        height: width
        name: root.name
        pointSize: root.size * 0.4
        weight: Font.DemiBold
        color: root.color
    }
}
