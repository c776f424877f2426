import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The card under the editor's cards: the kit's tinted glass card (corner radius 20), tinted with the
// accent green at 20 % when selected and with the neutral card tint otherwise, with the selection
// outline of the same flag over it. Put it behind the card's content with the card's bounds.
//
//     Item {
//         SelectableCardBackground { anchors.fill: parent; isSelected: chosen }
//         ...content...
//     }
Item {
    id: root

    property bool isSelected: false
    property real radius: 20

    readonly property var colors: Theme.palette(root)
    readonly property color green: EditorControls.appGreen

    GlassCardTint {
        objectName: "selectableCardGlass"
        anchors.fill: parent
        radius: root.radius
        color: root.isSelected ? Qt.rgba(root.green.r, root.green.g, root.green.b, 0.2) : root.colors.cardTint
        Item { anchors.fill: parent }
    }

    SelectionOutline {
        anchors.fill: parent
        radius: root.radius
        isSelected: root.isSelected
    }
}
