import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Home

// The support chat sheet (460 by 280): an invitation to chat with the support team on WhatsApp.
// "Open WhatsApp" opens the chat and closes the sheet.
Item {
    id: root

    readonly property var colors: Theme.palette(root)
    // Closes whatever presents the sheet; the card's own dismiss by default.
    property var dismiss: function() { MacCardEnvironment.macCardDismiss() }

    implicitWidth: 460
    implicitHeight: 280

    WhatsAppSupportSheetModel {
        id: supportModel
        onCloseRequested: root.dismiss()
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 40
        spacing: 12

        AssetImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            name: "whatsapp"
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("Premium Support")
                font: Theme.appFont(22, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                text: qsTrId("Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.")
                font: Theme.appFont(16, Font.DemiBold)
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }

    BottomPaddingWhenNoSafeArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        padding: 16

        MainCTAButton {
            objectName: "openWhatsAppButton"
            width: parent.width
            title: "Open WhatsApp"
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            padding: 20
            onAction: supportModel.openChat()
        }
    }
}
