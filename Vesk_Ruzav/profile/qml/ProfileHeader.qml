import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Profile

// The profile's header: the signed-in account's picture, name, e-mail (personal Mac) and the capsule
// naming who manages the Mac; or, signed out, the sign-in prompt (none on a child's Mac).
Item {
    id: root
    objectName: "profileHeader"

    required property ProfileViewModel viewModel
    readonly property var colors: Theme.palette(root)
    signal signInRequested()

    implicitHeight: viewModel.signedIn ? card.implicitHeight : viewModel.showsSignInPrompt ? prompt.implicitHeight : 0

    ColumnLayout {
        id: card
        objectName: "profileCard"
        visible: root.viewModel.signedIn
        width: parent.width
        spacing: 16

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100

            AssetImage {
                objectName: "defaultAvatar"
                anchors.fill: parent
                visible: !root.viewModel.hasAvatar
                name: "dummyProfile"
            }
            ProfileAvatarImage {
                objectName: "accountAvatar"
                anchors.fill: parent
                visible: root.viewModel.hasAvatar
                image: root.viewModel.avatar
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "profileName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.viewModel.userName
                font: Theme.appFont(18, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "profileEmail"
                Layout.fillWidth: true
                visible: root.viewModel.showsEmail
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.viewModel.userEmail
                font: Theme.appFont(14, Font.DemiBold)
                color: root.colors.primaryLabel
                opacity: 0.6
            }
            GlassCard {
                objectName: "managedDeviceCapsule"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
                visible: root.viewModel.capsuleText !== ""
                implicitWidth: capsuleRow.implicitWidth + 32
                implicitHeight: capsuleRow.implicitHeight + 20
                radius: height / 2

                Row {
                    id: capsuleRow
                    anchors.centerIn: parent
                    spacing: 6
                    ProfileSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.viewModel.capsuleSymbol
                        pointSize: 15
                        weight: Font.DemiBold
                        color: root.colors.accentGreen
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.viewModel.capsuleVerbatim ? root.viewModel.capsuleText : qsTrId(root.viewModel.capsuleText)
                        font: Theme.appFont(15, Font.DemiBold)
                        color: root.colors.accentGreen
                    }
                }
            }
        }
    }

    GlassCard {
        id: prompt
        objectName: "signInPrompt"
        visible: !root.viewModel.signedIn && root.viewModel.showsSignInPrompt
        width: parent.width
        implicitHeight: promptColumn.implicitHeight + 40

        ColumnLayout {
            id: promptColumn
            anchors.fill: parent
            anchors.margins: 20
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: 14
                    color: Qt.rgba(Theme.appGreen.r, Theme.appGreen.g, Theme.appGreen.b, 0.12)
                    ProfileSymbol {
                        anchors.centerIn: parent
                        name: "person.fill"
                        pointSize: 20
                        weight: Font.DemiBold
                        color: Theme.appGreen
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: qsTrId("Welcome to Vesk Redav")
                        font: Theme.appFont(20, Font.Bold)
                        color: root.colors.primaryLabel
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: qsTrId("Sign in to keep your settings in sync on all your devices.")
                        font: Theme.appFont(14, Font.Medium)
                        color: root.colors.primaryLabel
                        opacity: 0.6
                    }
                }
            }

            Rectangle {
                objectName: "signInButton"
                Layout.fillWidth: true
                implicitHeight: signInText.implicitHeight + 28
                radius: 26
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#22C55E" }
                    GradientStop { position: 1; color: "#02849C" }
                }
                Text {
                    id: signInText
                    anchors.centerIn: parent
                    text: qsTrId("Sign In to Continue")
                    font: Theme.appFont(16, Font.Bold)
                    color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.signInRequested()
                }
            }
        }
    }
}
