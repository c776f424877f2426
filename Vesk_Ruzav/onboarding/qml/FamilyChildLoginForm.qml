import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The pairing form of a child's Mac, shown inside the role chooser: the child's name and the lock PIN
// (twice), then the device code with the link the parent opens, while the approval is awaited.
// `signedIn()` once this Mac holds the child session. Destroying the form ends the wait.
Item {
    id: root
    objectName: "familyChildLoginForm"

    readonly property alias model: formModel
    readonly property var colors: Theme.palette(root)
    signal signedIn()

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    FamilyChildLoginFormModel {
        id: formModel
        onSignedIn: root.signedIn()
    }
    Component.onDestruction: formModel.cancel()

    component FormField: Rectangle {
        id: capsule
        property alias text: input.text
        property alias echoMode: input.echoMode
        property string placeholder
        signal edited(string text)
        width: parent.width
        height: input.implicitHeight + 20
        radius: height / 2
        color: root.colors.cardBackground
        border.width: 1
        border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.15)

        TextInput {
            id: input
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            font: Theme.appFont(14)
            color: root.colors.primaryLabel
            onTextEdited: capsule.edited(text)
        }
        Text {
            anchors.fill: input
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: input.horizontalAlignment
            visible: input.text.length === 0
            textFormat: Text.PlainText
            text: capsule.placeholder
            font: input.font
            color: root.colors.secondaryLabel
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 14

        // Entry: the name and the lock PIN.
        Column {
            objectName: "pairingEntry"
            visible: !formModel.hasCode
            width: parent.width
            spacing: 14

            Text {
                objectName: "pairingPinNote"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.")
                font: Theme.appFont(13)
                color: root.colors.primaryLabel
                opacity: 0.55
            }
            FormField {
                objectName: "childNameField"
                placeholder: qsTrId("Child's name")
                text: formModel.childName
                onEdited: (text) => formModel.childName = text
            }
            FormField {
                objectName: "pinField"
                placeholder: qsTrId("Lock PIN (6–10 digits)")
                echoMode: TextInput.Password
                text: formModel.pin
                onEdited: (text) => formModel.pin = text
            }
            FormField {
                objectName: "pinAgainField"
                placeholder: qsTrId("Lock PIN again")
                echoMode: TextInput.Password
                text: formModel.pinAgain
                onEdited: (text) => formModel.pinAgain = text
            }
            Item {
                width: parent.width
                height: 52
                BusyIndicator {
                    palette.dark: root.colors.primaryLabel
                    objectName: "pairingBusy"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: formModel.busy
                    running: formModel.busy
                }
                PermissionPillButton {
                    objectName: "getCodeButton"
                    anchors.fill: parent
                    visible: !formModel.busy
                    title: qsTrId("Get my code")
                    toolTip: formModel.validationMessage
                    onClicked: formModel.getCode()
                }
            }
        }

        // Waiting: the code and its link.
        Column {
            objectName: "pairingWaiting"
            visible: formModel.hasCode
            width: parent.width
            spacing: 14

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("On the parent's phone, open this link and enter the code. Choose \"Child device\".")
                font: Theme.appFont(13)
                color: root.colors.primaryLabel
                opacity: 0.55
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                // A link only for the service's own https address; anything else is plain text.
                Text {
                    id: linkText
                    objectName: "verificationLink"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width - copyButton.width - 6)
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                    text: formModel.verificationText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: formModel.verificationLink.toString().length > 0 ? Theme.appGreen : root.colors.primaryLabel
                    font.underline: formModel.verificationLink.toString().length > 0
                    MouseArea {
                        anchors.fill: parent
                        enabled: formModel.verificationLink.toString().length > 0
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: Qt.openUrlExternally(formModel.verificationLink)
                    }
                }
                AbstractButton {
                    id: copyButton
                    objectName: "copyLinkButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: qsTrId("Copy Link")
                    onClicked: formModel.copyLink()
                    background: Rectangle {
                        radius: width / 2
                        color: Qt.rgba(0.204, 0.78, 0.349, 0.2)
                    }
                    contentItem: Item {
                        Rectangle {
                            x: 8; y: 10; width: 10; height: 12; radius: 2
                            color: "transparent"
                            border.width: 1.4
                            border.color: root.colors.primaryLabel
                        }
                        Rectangle {
                            x: 12; y: 6; width: 10; height: 12; radius: 2
                            color: Qt.rgba(0.204, 0.78, 0.349, 0.2)
                            border.width: 1.4
                            border.color: root.colors.primaryLabel
                        }
                    }
                }
            }
            // Selectable, so that the code can be copied as well as read.
            TextEdit {
                objectName: "pairingCode"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                LayoutMirroring.enabled: false
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                text: formModel.code
                font.family: "monospace"
                font.pixelSize: 34
                font.weight: Font.Bold
                font.letterSpacing: 4
                color: root.colors.primaryLabel
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                BusyIndicator {
                    palette.dark: root.colors.primaryLabel
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    running: formModel.hasCode
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: qsTrId("Waiting for the parent…")
                    font: Theme.appFont(14, Font.DemiBold)
                    color: root.colors.primaryLabel
                    opacity: 0.7
                }
            }
        }

        Text {
            objectName: "pairingError"
            visible: formModel.errorMessage.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: formModel.errorMessage
            font: Theme.appFont(13)
            color: "#FF9500"
        }
    }
}
