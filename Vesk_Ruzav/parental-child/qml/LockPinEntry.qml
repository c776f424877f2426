import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.ParentalChild

// The lock-PIN prompt: a title, an optional subtitle, a masked field, the Unlock button (a spinner while
// the check runs) and the last failure. The presenter gives the texts and closes the prompt on
// `unlocked`; closing it during a check abandons the check. `lengthSubtitle` tells how long an unlock
// lasts, for presenters that want to say so.
//
//     LockPinEntry { title: qsTrId("Parent: enter the lock PIN"); subtitle: lengthSubtitle; onUnlocked: close() }
Item {
    id: root
    objectName: "lockPinEntryView"

    property string title
    property string subtitle
    readonly property alias model: entryModel
    readonly property string lengthSubtitle:
        qsTrId("Unlocking lets you change this computer's settings for %n minutes.", entryModel.unlockMinutes)
    readonly property var colors: Theme.palette(root)
    signal unlocked()

    implicitWidth: 312
    implicitHeight: column.implicitHeight

    LockPinEntryModel {
        id: entryModel
        onUnlocked: root.unlocked()
    }

    Component.onDestruction: entryModel.cancel()

    Column {
        id: column
        width: parent.width
        spacing: 18

        Text {
            objectName: "lockPinTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.title
            font: Theme.appFont(15, Font.DemiBold)
            color: root.colors.primaryLabel
        }

        Text {
            objectName: "lockPinSubtitle"
            visible: root.subtitle.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.subtitle
            font: Theme.appFont(13)
            color: root.colors.primaryLabel
            opacity: 0.6
        }

        Rectangle {
            objectName: "lockPinFieldCapsule"
            width: parent.width
            height: 48
            radius: height / 2
            color: root.colors.cardBackground
            border.width: 1
            border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                  root.colors.primaryLabel.b, 0.15)

            TextInput {
                id: field
                objectName: "lockPinField"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: TextInput.AlignVCenter
                echoMode: TextInput.Password
                clip: true
                focus: true
                font: Theme.appFont(15)
                color: root.colors.primaryLabel
                text: entryModel.pin
                onTextEdited: entryModel.pin = text
                // Return sends what is typed; an empty field sends nothing.
                onAccepted: entryModel.submit()
            }

            Text {
                objectName: "lockPinPlaceholder"
                anchors.fill: field
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: field.horizontalAlignment
                visible: field.text.length === 0
                text: qsTrId("Lock PIN")
                font: field.font
                color: root.colors.secondaryLabel
            }
        }

        Item {
            width: parent.width
            height: 48

            BusyIndicator {
                objectName: "lockPinBusy"
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: entryModel.busy
                running: entryModel.busy
            }

            AbstractButton {
                id: unlockButton
                objectName: "lockPinUnlock"
                anchors.fill: parent
                visible: !entryModel.busy
                enabled: entryModel.canSubmit
                focusPolicy: Qt.NoFocus
                onClicked: entryModel.submit()
                background: Rectangle {
                    radius: height / 2
                    color: Theme.appGreen
                    opacity: unlockButton.enabled ? (unlockButton.pressed ? 0.8 : 1) : 0.4
                }
                contentItem: Text {
                    objectName: "lockPinUnlockText"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: qsTrId("Unlock")
                    font: Theme.appFont(15, Font.Bold)
                    color: "white"
                }
            }
        }

        Text {
            objectName: "lockPinError"
            visible: entryModel.errorMessage.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: entryModel.errorMessage
            font: Theme.appFont(13)
            color: "#FF3B30"
        }
    }
}
