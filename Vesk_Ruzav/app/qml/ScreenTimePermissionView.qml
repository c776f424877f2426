import QtQuick
import VeskRuzav.UiKit

// The step that asks for the Accessibility permission. The button opens the guide to the permission;
// the root view replaces the step as soon as the permission is granted.
Rectangle {
    id: root
    objectName: "screenTimePermissionView"

    signal openGuide()

    readonly property var colors: Theme.palette(root)
    // The window's own colour, edge to edge.
    color: colors.appBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 520)
        spacing: 16

        Text {
            objectName: "permissionTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Grant Accessibility Access")
            font: Theme.appFont(28, Font.Bold)
            color: root.colors.primaryLabel
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.")
            font: Theme.appFont(15)
            color: root.colors.secondaryLabel
        }

        Item { width: 1; height: 24 }

        MainCTAButton {
            objectName: "grantAccessButton"
            width: parent.width
            title: "Open Settings"
            trailingIcon: "arrow.right"
            onAction: root.openGuide()
        }
    }
}
