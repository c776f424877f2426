import QtQuick
import VeskRuzav.UiKit

// A circular surface in a colour. Without system glass: the colour with a white hairline at 50 %. With
// glass: glass tinted with the colour, on the solid colour while the window is not active.
Surface {
    id: root

    property color color: Theme.colors(dark).accentGreen

    shape: Surface.Circle
    glass: Theme.glassSurfaces
    glassInteractive: true
    glassTint: color
    fillColor: color
    fillVisible: glass ? !Window.active : true
    strokeColor: glass ? "transparent" : Qt.rgba(1, 1, 1, 0.5)
}
