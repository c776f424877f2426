import QtQuick
import VeskRuzav.UiKit

// The card surface of nearly every screen, corner radius 26. Without system glass: `cardBackground` with
// a white hairline over it. With glass: glass tinted white at 30 % (light) or with `cardBackground`
// (dark), on a solid `cardBackground` while the window is not active.
//
//     GlassCard {
//         Layout.fillWidth: true
//         ColumnLayout { anchors.fill: parent; ... }
//     }
Surface {
    id: root

    readonly property var colors: Theme.colors(dark)

    radius: 26
    glass: Theme.glassSurfaces
    glassInteractive: true
    glassTint: dark ? colors.cardBackground : Qt.rgba(1, 1, 1, 0.3)
    fillColor: colors.cardBackground
    fillVisible: glass ? !Window.active : true
    strokeColor: glass ? "transparent" : Qt.rgba(1, 1, 1, 0.15)
}
