import QtQuick
import VeskRuzav.UiKit

// A guard's icon, framed to `size` by `size`: its symbol at 0.86 of the size in the surrounding colour
// (`color`), or its picture from the application's catalogue in its own colours.
//
//     RuzavIcon { guard: row; size: 24; color: "white" }
Item {
    id: root

    // A RuzavSpec map: {iconName, usesSymbol, ...}.
    property var guard: ({})
    property real size: 20
    property color color: Theme.palette(root).primaryLabel

    implicitWidth: size
    implicitHeight: size

    RuzavSymbol {
        anchors.centerIn: parent
        visible: root.guard.usesSymbol === true
        width: root.size
        height: root.size
        name: root.guard.usesSymbol === true ? root.guard.iconName : ""
        pointSize: root.size * 0.86
        weight: Font.DemiBold
        color: root.color
    }

    AssetImage {
        anchors.fill: parent
        visible: root.guard.usesSymbol !== true
        name: root.guard.usesSymbol !== true && root.guard.iconName !== undefined ? root.guard.iconName : ""
    }
}
