import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The sign-in card of the profile: who this Mac is for, then the browser sign-in or the pairing or
// enrolment form; `closed()` when the choice is complete or the card is dismissed.
Item {
    id: root
    objectName: "signInRoleSheet"

    readonly property alias model: sheet
    readonly property var colors: Theme.palette(root)
    signal closed()

    implicitWidth: 740
    implicitHeight: 560

    SignInRoleSheetModel {
        id: sheet
        onFinished: root.closed()
    }

    Loader {
        objectName: "signInChooserLoader"
        anchors.fill: parent
        active: sheet.chosen.length === 0
        sourceComponent: DeviceRoleChooserView {
            onChosen: (role) => sheet.choose(role)
        }
    }

    Rectangle {
        objectName: "signInBrowserPane"
        anchors.fill: parent
        visible: sheet.chosen === "personal"
        color: root.colors.appBackground

        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 16
            BusyIndicator {
                palette.dark: root.colors.primaryLabel
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
            }
            Text {
                objectName: "signInBrowserText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId("Continuing in your browser…")
                font: Theme.appFont(14, Font.Medium)
                color: root.colors.primaryLabel
                opacity: 0.6
            }
        }
    }
}
