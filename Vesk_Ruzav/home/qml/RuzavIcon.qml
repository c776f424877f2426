import QtQuick
import VeskRuzav.UiKit

// A guard's icon, framed to `size` by `size`: its symbol at 0.86 of the size in the surrounding colour
// (`color`), or its picture from the application's catalogue in its own colours.
//
//     RuzavIcon { spec: row; size: 24; color: "white" }
Item {
    id: root

    // A RuzavSpec map: {iconName, usesSymbol, ...}.
    property var spec: ({})
    property real size: 20
    property color color: Theme.palette(root).primaryLabel

    implicitWidth: size
    implicitHeight: size

    RuzavSymbol {
        anchors.centerIn: parent
        visible: root.spec.usesSymbol === true
        width: root.size
        height: root.size
        name: root.spec.usesSymbol === true ? root.spec.iconName : ""
        pointSize: root.size * 0.86
        weight: Font.DemiBold
        color: root.color
    }

    AssetImage {
        anchors.fill: parent
        visible: root.spec.usesSymbol !== true
        name: root.spec.usesSymbol !== true && root.spec.iconName !== undefined ? root.spec.iconName : ""
    }
}
