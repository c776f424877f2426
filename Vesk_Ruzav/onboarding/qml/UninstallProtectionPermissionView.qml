import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The uninstall-protection step; reports once protection is on and healthy. "Turn On" arms protection;
// while a service waits for approval the footer offers to approve it and waits. A registration
// problem shows in red under the button, as the manager words it. There is no way to skip the step.
Item {
    id: root
    objectName: "uninstallProtectionPermissionView"

    signal completed()

    readonly property alias model: step

    UninstallProtectionStepModel {
        id: step
        onCompleted: root.completed()
    }

    PermissionScaffold {
        anchors.fill: parent
        title: qsTrId("Uninstall Protection")
        subtitle: qsTrId(step.subtitle)
        steps: [
            {number: "1", title: qsTrId("Authorize as an administrator"),
             detail: qsTrId("Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.")},
            {number: "2", title: qsTrId("Allow Start at Login"),
             detail: qsTrId("If your desktop asks, allow Vesk Redav to start at login to finish.")}
        ]
        notes: []
        gutter: 56

        PermissionPillButton {
            objectName: "uninstallTurnOn"
            width: parent.width
            visible: !step.requiresApproval
            title: qsTrId("Turn On")
            onClicked: step.turnOn()
        }
        PermissionPillButton {
            objectName: "uninstallApprove"
            width: parent.width
            visible: step.requiresApproval
            title: qsTrId("Allow Start at Login")
            onClicked: step.approveInLoginItems()
        }
        // No start-at-login settings of the desktop opened: where to approve instead.
        Text {
            objectName: "uninstallSettingsMissing"
            width: parent.width
            visible: step.requiresApproval && step.settingsUnavailable
            text: qsTrId("Allow Vesk Redav to start at login in your desktop's settings › Startup Applications.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.appFont(12, Font.Medium)
            color: "#FF3B30"
        }
        Item {
            width: parent.width
            height: waiting.implicitHeight
            visible: step.requiresApproval
            PermissionWaitingRow {
                id: waiting
                objectName: "uninstallWaiting"
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
        Text {
            objectName: "uninstallError"
            width: parent.width
            visible: step.lastAgentError !== ""
            text: step.lastAgentError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.appFont(12, Font.Medium)
            color: "#FF3B30"
        }
    }

    onVisibleChanged: visible ? step.appeared() : step.disappeared()
    Component.onCompleted: {
        if (visible)
            step.appeared()
    }
    Component.onDestruction: step.disappeared()
}
