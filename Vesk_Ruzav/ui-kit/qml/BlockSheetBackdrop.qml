import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// The dark two-pane frame of the block and protection sheets: the picture in a 324-point side panel on
// the leading side, and the content on the trailing side over the same picture, blurred and darkened.
// Everything inside draws in the dark scheme.
Item {
    id: root

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property url image
    // Passed by callers; the drawing does not depend on it.
    property real blurFraction: 0
    default property alias content: holder.data
    readonly property string colorScheme: "dark"

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Row {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "blockSheetSidePanel"
            width: 324
            height: parent.height
            clip: true

            Image {
                anchors.fill: parent
                source: root.image
                fillMode: Image.PreserveAspectCrop
            }
        }

        Item {
            id: main
            width: Math.max(0, parent.width - 324)
            height: parent.height
            clip: true

            Image {
                id: backdropImage
                anchors.fill: parent
                source: root.image
                fillMode: Image.PreserveAspectCrop
                visible: !root.effectsAvailable
            }
            Effects.FastBlur {
                visible: root.effectsAvailable
                anchors.fill: parent
                source: backdropImage
                radius: 40
                transparentBorder: false
            }
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.55)
            }
            Item {
                id: holder
                anchors.fill: parent
            }
        }
    }
}
