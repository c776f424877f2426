import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The standard close button of cards and sheets, in the top trailing corner of its parent (put it last
// in the content so it lies over it). It closes whatever presents it, through macCardDismiss.
T.AbstractButton {
    id: root

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.topMargin: 16
    anchors.rightMargin: 20
    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTrId("Close")

    // Only the circle answers the pointer.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = Math.min(root.width, root.height) / 2
            const dx = point.x - root.width / 2
            const dy = point.y - root.height / 2
            return dx * dx + dy * dy <= r * r
        }
    }

    onClicked: MacCardEnvironment.macCardDismiss()

    background: TextButtonGlassEffect {}

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: "xmark"
            pointSize: 16
            weight: Font.Bold
        }
    }
}
