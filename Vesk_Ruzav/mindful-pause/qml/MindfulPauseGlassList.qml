import QtQuick
import VeskRuzav.UiKit

// The rounded glass card around the setup screen's lists: the ultra-thin material, a 1-point white
// outline at 20 % along a rounded rectangle of radius 22 (the scroll view around it clips the rows).
Surface {
    id: root

    radius: 22
    fillColor: Theme.colors(true).ultraThinMaterial
    fillVisible: true
    strokeColor: Qt.rgba(1, 1, 1, 0.2)
}
