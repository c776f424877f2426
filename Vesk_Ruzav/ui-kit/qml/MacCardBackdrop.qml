import QtQuick
import VeskRuzav.UiKit

// What lies between the window and a card: frosted (clear glass on newer systems) and dimmed with black
// at 10 %.
Item {
    id: root

    readonly property bool dark: Theme.isDarkAt(root)

    Rectangle {
        anchors.fill: parent
        color: Theme.glassSurfaces ? Qt.rgba(1, 1, 1, 0.04) : Theme.colors(root.dark).ultraThinMaterial
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.1)
    }
}
