import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The sheet in which a code is typed to get past a lock: today's support code or a parent's code. On
// an accepted code the model's action runs and the sheet closes itself.
//
//     EmergencyUnlockSheet { model: EmergencyUnlockSheetModel { onAccepted: pins.removePin() } }
Item {
    id: root

    property EmergencyUnlockSheetModel model: EmergencyUnlockSheetModel {}
    readonly property var colors: Theme.palette(root)

    // For a presenter that loads the sheet by its address (the PIN pad's emergency road): an accepted
    // code.
    signal valid()

    implicitWidth: 480
    implicitHeight: 420

    Connections {
        target: root.model
        function onAccepted() {
            root.valid()
            MacCardEnvironment.macCardDismiss()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 20

        Text {
            objectName: "emergencyUnlockTitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            text: qsTrId("Emergency Code")
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: field.implicitHeight + 28
            radius: height / 2
            color: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
            border.color: "red"
            border.width: root.model.errorText !== "" ? 1.5 : 0

            TextInput {
                id: field
                objectName: "emergencyCodeField"
                anchors.fill: parent
                anchors.margins: 14
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font: Theme.appFont(28, Font.Bold)
                color: root.colors.primaryLabel
                inputMethodHints: Qt.ImhDigitsOnly
                text: root.model.code
                focus: true
                onTextEdited: {
                    root.model.code = text
                    if (text !== root.model.code)
                        text = root.model.code
                }
                onAccepted: {
                    if (root.model.canSubmit)
                        root.model.submit()
                }

                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    visible: field.text === ""
                    text: qsTrId("Enter code")
                    font: field.font
                    color: root.colors.secondaryLabel
                    opacity: 0.6
                }
            }
        }

        Text {
            objectName: "emergencyCodeError"
            visible: root.model.errorText !== ""
            Layout.alignment: Qt.AlignHCenter
            text: root.model.errorText === "" ? "" : qsTrId(root.model.errorText)
            font: Theme.appFont(13, Font.DemiBold)
            color: "red"
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTrId("Contact the support team to get your emergency code")
            font: Theme.appFont(14, Font.DemiBold)
            color: root.colors.primaryLabel
            opacity: 0.6
        }

        Item { Layout.fillHeight: true }

        T.AbstractButton {
            id: unlock
            objectName: "emergencyUnlockButton"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            implicitHeight: label.implicitHeight + 30
            enabled: root.model.canSubmit
            opacity: enabled ? 1.0 : 0.5
            focusPolicy: Qt.NoFocus
            Accessible.name: label.text
            onClicked: root.model.submit()
            background: Rectangle {
                radius: height / 2
                color: root.colors.accentGreen
            }
            contentItem: Text {
                id: label
                text: qsTrId("Unlock")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.appFont(17, Font.DemiBold)
                color: root.colors.accentForeground
            }
        }
    }

    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())
}
