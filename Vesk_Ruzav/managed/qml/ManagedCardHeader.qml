import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The header of a card shown over the window (the rule editor, the picker, the device screen's sheets):
// the title centred between a blank square and a round close button that closes the enclosing card.
//
//     ManagedCardHeader { Layout.fillWidth: true; title: qsTrId("Block Apps") }
Item {
    id: root

    property string title

    implicitWidth: row.implicitWidth + 48
    implicitHeight: row.implicitHeight + 20 + 14

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 20

        // Balances the close button, so that the title stays centred.
        Item {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
        }

        Text {
            objectName: "managedCardHeaderTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.title
            textFormat: Text.PlainText
            font: Theme.appFont(21, Font.DemiBold)
            color: Theme.palette(root).primaryLabel
        }

        T.AbstractButton {
            id: close
            objectName: "managedCardHeaderClose"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTrId("Close")
            onClicked: MacCardEnvironment.macCardDismiss()

            background: Rectangle {
                readonly property color primary: Theme.palette(root).primaryLabel
                radius: width / 2
                color: Qt.rgba(primary.r, primary.g, primary.b, close.pressed ? 0.16 : 0.08)
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark"
                    pointSize: 14
                    weight: Font.DemiBold
                }
            }
        }
    }
}
