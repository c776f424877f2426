import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// Blurs its content (radius 4) while any card is shown; the blur comes and goes in 0.2 seconds. The
// shell wraps the window content that lies under the cards in it (the main window's sidebar).
Item {
    id: root

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property var presenter: MacModalPresenter
    default property alias content: holder.data
    readonly property real targetRadius: presenter !== null && presenter.count > 0 ? 4 : 0
    property real blurRadius: targetRadius
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    Behavior on blurRadius {
        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
    }

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.blurRadius > 0 && root.effectsAvailable
        layer.effect: Effects.FastBlur {
            radius: root.blurRadius
            transparentBorder: true
        }
    }
}
