import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// One card of the stack, as MacCardCover and MacCardItemCover present it: the backdrop over the window
// and the panel, `size` large with corners of 20 points and a deep shadow, centred in 800 by 700 points.
// An interactive card closes on a click on the backdrop and on Escape (when it is the top card); any
// card closes through MacCardEnvironment.macCardDismiss() from within, e.g. MacCloseButton.
Item {
    id: cardLayer

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property Component content: null
    // Given to the content when it is made (the item of an item cover).
    property var contentProperties: ({})
    property size size: Qt.size(480, 360)
    property bool interactiveDismiss: true
    // Closes the card (a function).
    property var closeAction: null
    property string cardId
    // Set while the card fades out after its removal.
    property bool leaving: false
    readonly property bool isTopCard: cardId !== "" && MacModalPresenter.topCardId === cardId
    readonly property Item contentItem: contentHolder.children.length > 0 ? contentHolder.children[0] : null

    width: 800
    height: 700
    anchors.centerIn: parent

    // Cards lie over the whole window, wherever the host sits: they follow the language's direction.
    LayoutMirroring.enabled: LanguageManager.isRightToLeft
    LayoutMirroring.childrenInherit: true

    MacCardEnvironment.dismissKey: function () { cardLayer.close() }

    function close() {
        if (typeof closeAction === "function")
            closeAction()
    }

    // SVG path data of a w by h rectangle with corners of radius r.
    function roundedRectanglePath(w, h, r) {
        r = Math.min(r, w / 2, h / 2)
        const arc = " A " + r + " " + r + " 0 0 1 "
        return "M " + r + " 0 L " + (w - r) + " 0" + arc + w + " " + r
                + " L " + w + " " + (h - r) + arc + (w - r) + " " + h
                + " L " + r + " " + h + arc + "0 " + (h - r)
                + " L 0 " + r + arc + r + " 0 Z"
    }

    MacCardBackdrop {
        anchors.fill: parent

        MouseArea {
            objectName: "cardBackdropArea"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onClicked: {
                if (cardLayer.interactiveDismiss)
                    cardLayer.close()
            }
            onWheel: wheel => wheel.accepted = true
        }
    }

    Effects.RectangularGlow {
        visible: cardLayer.effectsAvailable
        x: panel.x
        y: panel.y + 16
        width: panel.width
        height: panel.height
        glowRadius: 36
        spread: 0
        cornerRadius: 20 + glowRadius
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Item {
        id: panel
        objectName: "cardPanel"
        anchors.centerIn: parent
        width: cardLayer.size.width
        height: cardLayer.size.height
        clip: true
        layer.enabled: cardLayer.effectsAvailable
        layer.effect: Effects.OpacityMask {
            maskSource: Rectangle {
                width: panel.width
                height: panel.height
                radius: 20
            }
        }

        // Clicks inside the rounded panel stay with the card; those in its cut corners reach the backdrop.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            containmentMask: outline
            onWheel: wheel => wheel.accepted = true
        }

        Shape {
            id: outline
            anchors.fill: parent
            containsMode: Shape.FillContains
            visible: false
            ShapePath {
                strokeWidth: -1
                fillColor: "black"
                PathSvg {
                    path: cardLayer.roundedRectanglePath(panel.width, panel.height, 20)
                }
            }
        }

        Item {
            id: contentHolder
            anchors.fill: parent
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: cardLayer.isTopCard && !cardLayer.leaving
        onActivated: {
            if (cardLayer.interactiveDismiss)
                cardLayer.close()
        }
    }

    Component.onCompleted: {
        if (!content)
            return
        const made = content.createObject(contentHolder, contentProperties)
        if (!made)
            return
        made.width = Qt.binding(() => contentHolder.width)
        made.height = Qt.binding(() => contentHolder.height)
    }
}
