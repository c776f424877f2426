import QtQuick
import VeskRuzav.UiKit

// A symbol on a round glass surface, for tiles and rows: the symbol at 0.4 of the diameter, semibold.
// The managed screens' symbols are drawn: the device screen's set (ManagedDeviceSymbol), else the rule
// screens' set (ManagedPickerSymbol), both of which hand the kit's names on.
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

    Item {
        id: symbol
        objectName: "symbolCircleSymbol"
        readonly property string name: root.name
        readonly property real pointSize: root.size * 0.4

        anchors.centerIn: parent
        width: pointSize * 1.2
        height: width

        ManagedDeviceSymbol {
            id: deviceSymbol
            anchors.fill: parent
            visible: entry !== null
            name: root.name
            pointSize: symbol.pointSize
            weight: Font.DemiBold
            color: root.color
        }
        ManagedPickerSymbol {
            anchors.fill: parent
            visible: deviceSymbol.entry === null
            name: deviceSymbol.entry === null ? root.name : ""
            pointSize: symbol.pointSize
            weight: Font.DemiBold
            color: root.color
        }
    }
}
