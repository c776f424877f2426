import QtQuick
import VeskRuzav.UiKit

// A card surface in a colour of the screen's choosing (usually `cardTint`) and corner radius.
// Without system glass: the colour with a white hairline over it. With glass: glass tinted with the
// colour, on the solid colour while the window is not active.
Surface {
    id: root

    property color color: Theme.colors(dark).cardTint

    radius: 26
    glass: Theme.glassSurfaces
    glassInteractive: true
    glassTint: color
    fillColor: color
    fillVisible: glass ? !Window.active : true
    strokeColor: glass ? "transparent" : Qt.rgba(1, 1, 1, 0.15)
}
