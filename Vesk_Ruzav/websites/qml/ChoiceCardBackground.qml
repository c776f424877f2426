import QtQuick
import VeskRuzav.UiKit

// The surface of a choice card that can be selected (the picker's mode cards, the time-limit sheet's
// options): the kit's tinted glass card of corner radius 20, tinted with the application's green at 20 %
// when selected and with the neutral card tint otherwise, and while selected a 1.5-wide green outline of
// the same radius. Lay it behind the card's content with the card's bounds.
//
//     T.AbstractButton { background: ChoiceCardBackground { isSelected: card.chosen } ... }
Item {
    id: root

    property bool isSelected: false
    readonly property real radius: 20
    // The application's green, the same in both appearances.
    readonly property color appGreen: Theme.appGreen

    readonly property var colors: Theme.palette(root)

    GlassCardTint {
        objectName: "choiceCardGlass"
        anchors.fill: parent
        radius: root.radius
        color: root.isSelected ? Qt.rgba(root.appGreen.r, root.appGreen.g, root.appGreen.b, 0.2) : root.colors.cardTint
        Item { anchors.fill: parent }
    }

    Rectangle {
        objectName: "choiceCardOutline"
        anchors.fill: parent
        visible: root.isSelected
        color: "transparent"
        radius: root.radius
        border.width: 1.5
        border.color: root.appGreen
    }
}
