import QtQuick
import VeskRuzav.BlockEditor

// The outline of a selected card: a rounded border 1.5 wide in the accent green, inside the bounds.
// Not selected, it draws nothing at all (no item is made). Lay it over the card with the card's bounds.
//
//     SelectionOutline { anchors.fill: parent; isSelected: card.selected }
Item {
    id: root

    property bool isSelected: false
    property real radius: 20
    // The border item while selected, else null.
    readonly property Item outline: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        active: root.isSelected
        sourceComponent: Rectangle {
            objectName: "selectionOutlineBorder"
            color: "transparent"
            radius: root.radius
            border.width: 1.5
            border.color: EditorControls.appGreen
        }
    }
}
