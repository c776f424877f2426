import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Protection

// The confirmation that switches uninstall protection on, and the alert for a registration problem.
Item {
    id: root

    required property UninstallProtectionEnableFlowModel model

    ProtectionDialog {
        objectName: "enableConfirm"
        anchors.fill: parent
        shown: root.model.isPresented
        title: "Turn on Uninstall Protection?"
        message: "Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim."
        buttons: [
            { key: "Turn On", role: "default", action: function() { root.model.turnOn() } },
            { key: "Cancel", role: "cancel", action: function() { root.model.cancel() } }
        ]
    }

    ProtectionDialog {
        objectName: "enableError"
        anchors.fill: parent
        shown: root.model.error !== ""
        title: "Couldn't Turn On"
        message: root.model.error
        buttons: [ { key: "OK", role: "cancel", action: function() { root.model.dismissError() } } ]
    }
}
