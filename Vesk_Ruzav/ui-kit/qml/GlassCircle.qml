import QtQuick
import VeskRuzav.UiKit

// A circular icon-button surface. Without system glass: the ultra-thin material with a white hairline
// at 50 %. With glass: untinted glass.
Surface {
    id: root

    shape: Surface.Circle
    glass: Theme.glassSurfaces
    glassInteractive: true
    fillColor: Theme.colors(dark).ultraThinMaterial
    fillVisible: !glass
    strokeColor: glass ? "transparent" : Qt.rgba(1, 1, 1, 0.5)
}
