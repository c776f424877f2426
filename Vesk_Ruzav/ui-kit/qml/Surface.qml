import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// The drawing shared by the glass surfaces (GlassCard and its siblings): a fill behind the content, the
// glass look on systems that have it, and a hairline stroke over the content. A surface never changes
// the layout of its content: it takes the implicit size of its first child, which usually fills it
// (`anchors.fill: parent`).
Item {
    id: root

    enum Shape { RoundedRectangle, Circle, Capsule }

    default property alias content: contentHolder.data
    // Drawn over the surface and under the content (the glow of BloomCard).
    property alias underlay: underlayHolder.data

    property int shape: Surface.RoundedRectangle
    property real radius: 26
    readonly property real cornerRadius: shape === Surface.RoundedRectangle
                                         ? Math.min(radius, width / 2, height / 2)
                                         : Math.min(width, height) / 2

    // Behind the content.
    property color fillColor: "transparent"
    property bool fillVisible: false
    // The system glass (newer systems), tinted with `glassTint` unless it is transparent, reacting to the
    // pointer when interactive.
    property bool glass: false
    property color glassTint: "transparent"
    property bool glassInteractive: false
    // Over the content, 1 point wide, centred on the outline; transparent draws none.
    property color strokeColor: "transparent"
    // A soft shadow under the surface: black at 20 %, radius 10, 6 points down.
    property bool dropShadow: false

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    readonly property bool dark: Theme.isDarkAt(root)
    readonly property bool hovered: pointer.hovered
    readonly property Item contentItem: contentHolder.children.length > 0 ? contentHolder.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    HoverHandler {
        id: pointer
        enabled: root.glass && root.glassInteractive
    }

    Effects.DropShadow {
        visible: root.dropShadow && root.effectsAvailable
        anchors.fill: fill
        source: fill
        transparentBorder: true
        color: Qt.rgba(0, 0, 0, 0.2)
        radius: 10
        samples: 21
        horizontalOffset: 0
        verticalOffset: 6
    }

    Rectangle {
        id: fill
        objectName: "surfaceFill"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.fillVisible ? root.fillColor : "transparent"
    }

    Rectangle {
        id: glassLayer
        objectName: "surfaceGlass"
        visible: root.glass
        anchors.fill: parent
        radius: root.cornerRadius
        readonly property bool tinted: root.glassTint.a > 0
        color: tinted ? root.glassTint : (root.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.35))
        border.width: 1
        border.color: root.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.6)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: root.hovered
            color: Qt.rgba(1, 1, 1, 0.06)
        }
    }

    Item {
        id: underlayHolder
        anchors.fill: parent
    }

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "surfaceStroke"
        visible: root.strokeColor.a > 0
        anchors.fill: parent
        anchors.margins: -0.5
        radius: root.cornerRadius + 0.5
        color: "transparent"
        border.width: 1
        border.color: root.strokeColor
    }
}
