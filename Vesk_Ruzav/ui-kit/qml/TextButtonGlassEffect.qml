import QtQuick
import VeskRuzav.UiKit

// The capsule behind text and icon buttons. Without system glass: the ultra-thin material with a white
// hairline at 18 % and a soft shadow. With glass: untinted glass.
Surface {
    id: root

    shape: Surface.Capsule
    glass: Theme.glassSurfaces
    glassInteractive: true
    fillColor: Theme.colors(dark).ultraThinMaterial
    fillVisible: !glass
    strokeColor: glass ? "transparent" : Qt.rgba(1, 1, 1, 0.18)
    dropShadow: !glass
}
