import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The red delete button at the bottom of a card: runs `deleteAction`, then closes the enclosing card.
//
//     SheetDeleteButton { Layout.fillWidth: true; title: qsTrId("Delete Rule"); deleteAction: () => pending = "delete" }
T.AbstractButton {
    id: root

    property string title
    // Run before the card closes.
    property var deleteAction: null

    implicitWidth: label.implicitWidth + 24
    implicitHeight: Math.max(36, label.implicitHeight + 12)
    focusPolicy: Qt.NoFocus
    Accessible.name: root.title

    onClicked: {
        if (root.deleteAction)
            root.deleteAction()
        MacCardEnvironment.macCardDismiss()
    }

    background: Item {}

    contentItem: Text {
        id: label
        objectName: "sheetDeleteButtonLabel"
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.appFont(15, Font.DemiBold)
        color: "#FF3B30"
        opacity: root.pressed ? 0.7 : 1
    }
}
