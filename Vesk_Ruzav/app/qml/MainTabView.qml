import QtQuick
import VeskRuzav.UiKit

// Stands in for the tabbed main interface until it is built: an empty screen in the window's colour.
Rectangle {
    id: root
    objectName: "mainTabView"
    color: Theme.palette(root).appBackground
}
