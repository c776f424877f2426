import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The enrolment form of an organisation's Mac, shown inside the role chooser: the 6-digit code, the
// organisation's confirmation (with the person who will use the Mac when the code names nobody), then
// the join. `enrolled()` once this Mac holds the organisation's session. Destroying the form drops a
// running check or join.
Item {
    id: root
    objectName: "fleetEnrollForm"

    readonly property alias model: formModel
    readonly property var colors: Theme.palette(root)
    readonly property color faintFill: Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.05)
    signal enrolled()

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    FleetEnrollFormModel {
        id: formModel
        onEnrolled: root.enrolled()
    }
    Component.onDestruction: formModel.cancel()

    Column {
        id: column
        width: parent.width
        spacing: 12

        // Entering the code.
        Column {
            objectName: "enrolCodeEntry"
            visible: formModel.phaseName === "enteringCode"
            width: parent.width
            spacing: 12

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("Enter the 6-digit code from whoever manages devices at your school or workplace.")
                font: Theme.appFont(13)
                color: root.colors.primaryLabel
                opacity: 0.55
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(220, parent.width)
                height: codeInput.implicitHeight + 24
                radius: 10
                color: root.faintFill
                TextInput {
                    id: codeInput
                    objectName: "enrolCodeField"
                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    LayoutMirroring.enabled: false
                    font.family: "monospace"
                    font.pixelSize: 28
                    font.weight: Font.DemiBold
                    color: root.colors.primaryLabel
                    text: formModel.code
                    onTextEdited: {
                        formModel.code = text
                        if (text !== formModel.code)
                            text = formModel.code
                    }
                }
                Text {
                    anchors.fill: codeInput
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    visible: codeInput.text.length === 0
                    textFormat: Text.PlainText
                    text: "000000"
                    font: codeInput.font
                    color: root.colors.secondaryLabel
                    LayoutMirroring.enabled: false
                }
            }
            PermissionPillButton {
                objectName: "enrolContinueButton"
                width: parent.width
                title: qsTrId("Continue")
                enabled: formModel.isCodeValid
                opacity: enabled ? 1 : 0.4
                onClicked: formModel.checkCode()
            }
        }

        // Checking the code, or joining.
        Row {
            objectName: "enrolWaiting"
            visible: formModel.phaseName === "loadingPreview"
                     || formModel.phaseName === "redeeming"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            BusyIndicator {
                palette.dark: root.colors.primaryLabel
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                running: parent.visible
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: formModel.phaseName === "redeeming" ? qsTrId("Joining…") : qsTrId("Checking the code…")
                font: Theme.appFont(14, Font.DemiBold)
                color: root.colors.primaryLabel
                opacity: 0.7
            }
        }

        // Confirming the organisation.
        Column {
            objectName: "enrolConfirmation"
            visible: formModel.phaseName === "confirming"
            width: parent.width
            spacing: 12

            Text {
                objectName: "enrolJoinTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("Join %1?").arg(formModel.organisationName)
                font: Theme.appFont(20, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "enrolPersonLine"
                visible: formModel.previewNamesPerson
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("This computer will be set up for %1.").arg(formModel.previewPersonName)
                font: Theme.appFont(14)
                color: root.colors.primaryLabel
                opacity: 0.55
            }
            Rectangle {
                visible: !formModel.previewNamesPerson
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280, parent.width)
                height: personInput.implicitHeight + 20
                radius: 10
                color: root.faintFill
                TextInput {
                    id: personInput
                    objectName: "enrolPersonField"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    font: Theme.appFont(15)
                    color: root.colors.primaryLabel
                    text: formModel.personName
                    onTextEdited: formModel.personName = text
                }
                Text {
                    anchors.fill: personInput
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    visible: personInput.text.length === 0
                    textFormat: Text.PlainText
                    text: qsTrId("Who will use this computer?")
                    font: personInput.font
                    color: root.colors.secondaryLabel
                }
            }
            PermissionPillButton {
                objectName: "enrolJoinButton"
                width: parent.width
                title: qsTrId("Join")
                enabled: formModel.canJoin
                opacity: enabled ? 1 : 0.4
                onClicked: formModel.join()
            }
        }

        Text {
            objectName: "enrolError"
            visible: formModel.errorMessage.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: formModel.errorMessage
            font: Theme.appFont(13)
            color: "#FF3B30"
        }
    }
}
