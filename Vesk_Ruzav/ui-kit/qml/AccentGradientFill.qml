import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// Paints its content (texts, symbols, shapes) with the accent gradient, from `accentGreen` at the
// top-leading corner to `accentTeal` at the bottom-trailing one. Give the content accentGreen as its own
// colour: where shader effects are unavailable it is shown as it is.
//
//     AccentGradientFill { Text { text: "42 min"; color: Theme.accentGreen } }
Item {
    id: root

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    default property alias content: holder.data
    readonly property var colors: Theme.palette(root)
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.effectsAvailable
        layer.effect: Effects.LinearGradient {
            start: root.LayoutMirroring.enabled ? Qt.point(holder.width, 0) : Qt.point(0, 0)
            end: root.LayoutMirroring.enabled ? Qt.point(0, holder.height) : Qt.point(holder.width, holder.height)
            gradient: Gradient {
                GradientStop { position: 0; color: root.colors.accentGreen }
                GradientStop { position: 1; color: root.colors.accentTeal }
            }
        }
    }
}
