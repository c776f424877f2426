import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The card of every section of the managed-device screens: its content, inset by 14 points on every
// edge and aligned to the leading edge, across the whole available width on the glass card surface.
// The content stacks top to bottom.
//
//     ManagedCard { Layout.fillWidth: true; Text { ... } }
Item {
    id: root

    default property alias content: body.data
    readonly property real padding: 14

    Layout.fillWidth: true
    implicitWidth: body.implicitWidth + 2 * padding
    implicitHeight: body.implicitHeight + 2 * padding

    GlassCard {
        objectName: "managedCardSurface"
        anchors.fill: parent
    }

    ColumnLayout {
        id: body
        objectName: "managedCardBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: root.padding
        spacing: 8
    }
}
