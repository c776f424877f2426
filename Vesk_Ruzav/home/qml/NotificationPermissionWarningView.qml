import QtQuick
import VeskRuzav.UiKit

// The red one-line banner that asks for notification permission. It holds no state: the home screen
// shows it while notifications are denied and handles `allow` (a banner nobody listens to ignores it).
//
//     NotificationPermissionWarningView { onAllow: notificationSettings.openSettings() }
Item {
    id: root

    signal allow()
    // "Allow" found no settings to open: the message says where to turn notifications on instead.
    property bool settingsUnavailable: false

    readonly property var colors: Theme.palette(root)
    readonly property color red: "#FF3B30"

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.height + 16

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.2)
        border.color: root.red
        border.width: 0.5
    }

    Item {
        id: row
        x: 8
        y: 8
        width: root.width - 16
        height: Math.max(message.implicitHeight, allowButton.height)

        Text {
            id: message
            objectName: "notificationWarningMessage"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: allowButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.settingsUnavailable
                  ? qsTrId("Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.")
                  : qsTrId("Please provide notification permission for critical update to Vesk Redav service")
            font: Theme.appFont(13, Font.Medium)
            color: root.colors.primaryLabel
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }

        Rectangle {
            id: allowButton
            objectName: "notificationWarningAllow"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: allowLabel.implicitWidth + 32
            height: allowLabel.implicitHeight + 16
            radius: height / 2
            color: root.red
            Accessible.role: Accessible.Button
            Accessible.name: allowLabel.text

            Text {
                id: allowLabel
                anchors.centerIn: parent
                text: qsTrId("Allow")
                font: Theme.appFont(11, Font.Bold)
                color: "white"
            }

            TapHandler {
                onTapped: root.allow()
            }
        }
    }
}
