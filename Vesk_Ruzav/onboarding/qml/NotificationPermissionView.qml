import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The notification permission step: what the application sends and never sends, the desktop's own
// question (or, once the desktop has answered, its notification settings), and "Not now" where the step
// may be postponed (`requiresSetup` false). Reports `completed()` once: on a grant, found by the
// once-a-second read, or on "Not now".
Item {
    id: root
    objectName: "notificationPermissionView"

    property bool requiresSetup: false
    signal completed()

    readonly property alias model: model
    readonly property var colors: Theme.palette(root)

    NotificationPermissionModel {
        id: model
        requiresSetup: root.requiresSetup
        onCompleted: root.completed()
    }

    Component.onCompleted: model.start()
    Component.onDestruction: model.stop()

    PermissionScaffold {
        id: scaffold
        objectName: "notificationScaffold"
        anchors.fill: parent
        title: qsTrId("Get notified about your report.")
        subtitle: qsTrId("Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.")
        steps: model.isNotDetermined
               ? [{number: "01", title: qsTrId("A banner appears, top-right"), detail: qsTrId("Your desktop asking about notifications")},
                  {number: "02", title: qsTrId("Open “Options”"), detail: qsTrId("The small button on that banner")},
                  {number: "03", title: qsTrId("Choose “Allow”"), detail: qsTrId("That's it — come straight back here")}]
               : [{number: "01", title: qsTrId("Your desktop's settings open"), detail: qsTrId("Notifications → Vesk Redav")},
                  {number: "02", title: qsTrId("Turn its notifications on"), detail: qsTrId("That's it — come straight back here")}]
        notes: [{label: qsTrId("Sends"), tint: Theme.appGreen, body: qsTrId("Your daily report, focus nudges and blocking reminders.")},
                {label: qsTrId("Never"), tint: "#FF3B30", body: qsTrId("Ads, marketing, or anything you didn't ask for.")},
                {label: qsTrId("Control"), tint: Theme.appGreen, body: qsTrId("Turn any of it off in your desktop's settings, anytime.")}]
        gutter: 56

        PermissionPillButton {
            objectName: "notificationPrimaryButton"
            width: parent ? parent.width : 0
            title: model.isNotDetermined ? qsTrId("Grant Notification Permission") : qsTrId("Open Notification Settings")
            onClicked: model.primary()
        }
        // No notification settings of the desktop opened: where to turn them on instead.
        Text {
            objectName: "notificationSettingsMissing"
            width: parent ? parent.width : 0
            visible: model.settingsUnavailable
            text: qsTrId("Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.")
            textFormat: Text.PlainText
            font: Theme.appFont(12, Font.Medium)
            color: "#FF3B30"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        PermissionWaitingRow {
            objectName: "notificationWaitingRow"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            visible: model.didRequest
        }
        PermissionQuietButton {
            objectName: "notificationNotNowButton"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            visible: !root.requiresSetup
            title: qsTrId("Not now")
            tint: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.45)
            onClicked: model.notNow()
        }
    }
}
