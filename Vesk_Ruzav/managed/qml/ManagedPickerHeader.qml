import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The title row of the managed rule cards: the title, and a close button at the trailing end.
//
//     ManagedPickerHeader { title: picker.title; onClose: card.close() }
Item {
    id: root

    property string title

    signal close()

    readonly property var colors: Theme.palette(root)

    implicitHeight: 64

    Text {
        anchors.left: parent.left
        anchors.right: closeButton.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: Theme.appFont(20, Font.Bold)
        color: root.colors.primaryLabel
    }

    T.AbstractButton {
        id: closeButton
        objectName: "managedCardClose"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 32
        implicitHeight: 32
        Accessible.name: qsTrId("Close")
        onClicked: root.close()
        background: Rectangle {
            radius: 16
            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.08)
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: "xmark"
                pointSize: 13
                weight: Font.Bold
                color: root.colors.secondaryLabel
            }
        }
    }
}
