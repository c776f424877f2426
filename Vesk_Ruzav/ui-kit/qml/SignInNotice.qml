import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The banner that says nothing is enforced because no account is signed in, with its "Sign In" button.
// It holds no state: a screen shows it while its view model says so and handles `signIn`.
//
//     SignInNotice { visible: viewModel.showSignInNotice; onSignIn: viewModel.signIn() }
Item {
    id: root

    // A text key.
    property string message: "Nothing is enforced because no account is signed in on this device."

    signal signIn()

    readonly property var colors: Theme.palette(root)
    readonly property color blue: Theme.isDarkAt(root) ? "#0A84FF" : "#007AFF"
    // Dark enough under white text at this size.
    readonly property color buttonColor: "#0A5FD6"

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.height + 16

    Rectangle {
        anchors.fill: parent
        radius: Math.min(height / 2, 22)
        color: Qt.rgba(root.blue.r, root.blue.g, root.blue.b, 0.15)
        border.color: root.blue
        border.width: 0.5
    }

    Item {
        id: row
        x: 8
        y: 8
        width: root.width - 16
        height: Math.max(message.implicitHeight, button.height)

        Text {
            id: message
            objectName: "signInNoticeMessage"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: button.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId(root.message)
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Medium)
            color: root.colors.primaryLabel
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }

        T.AbstractButton {
            id: button
            objectName: "signInNoticeButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: label.implicitWidth + 32
            implicitHeight: label.implicitHeight + 16
            focusPolicy: Qt.NoFocus
            Accessible.name: label.text
            onClicked: root.signIn()
            background: Rectangle {
                radius: height / 2
                color: root.buttonColor
                opacity: button.down ? 0.8 : 1
            }
            contentItem: Text {
                id: label
                text: qsTrId("Sign In")
                textFormat: Text.PlainText
                font: Theme.appFont(11, Font.Bold)
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
