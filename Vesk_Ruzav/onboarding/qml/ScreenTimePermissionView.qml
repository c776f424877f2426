import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The Accessibility permission step, in the first run and in the shell while the permission is missing:
// what the application sees, never sees and what leaves the Mac (by role), a button that opens the
// settings with the guide, and then a wait that ends by itself (`completed()`) when the permission comes.
// There is no way to skip it.
Item {
    id: root
    objectName: "screenTimePermissionView"

    signal completed()

    readonly property alias model: model
    readonly property var colors: Theme.palette(root)

    ScreenTimePermissionModel {
        id: model
        onCompleted: root.completed()
    }

    Component.onCompleted: model.appear()
    Component.onDestruction: model.disappear()

    PermissionScaffold {
        objectName: "screenTimeScaffold"
        anchors.fill: parent
        title: qsTrId("Connect Vesk Redav to Accessibility.")
        subtitle: qsTrId("To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.")
        // The button switches the desktop's accessibility on itself: there is no settings window to visit.
        steps: [{number: "01", title: qsTrId("Press the button below"), detail: qsTrId("Grant Accessibility Access")},
                {number: "02", title: qsTrId("Your desktop's accessibility switches on"), detail: qsTrId("Accessibility → Assistive technologies")},
                {number: "03", title: qsTrId("Nothing else to do"), detail: qsTrId("The next step opens by itself")}]
        notes: [{label: qsTrId("Sees"), tint: Theme.appGreen, body: qsTrId("Which app is in front, and which site a browser is showing.")},
                {label: qsTrId("Never"), tint: "#FF3B30", body: qsTrId("Keystrokes, screenshots or page content.")},
                // What leaves the Mac: a managed Mac uploads its application usage, the sites visited and
                // its installed applications at every check-in; only a personal Mac keeps everything.
                {label: model.role === "personal" ? qsTrId("Stays") : qsTrId("Shared"), tint: Theme.appGreen,
                 body: model.role === "family_child"
                       ? qsTrId("With your parent: which apps are used and for how long, the websites visited and the list of installed apps.")
                       : model.role === "fleet"
                         ? qsTrId("With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.")
                         : qsTrId("On this computer. Nothing is ever uploaded.")}]
        gutter: 56

        PermissionPillButton {
            objectName: "grantAccessibilityButton"
            width: parent ? parent.width : 0
            visible: !model.didRequest
            title: qsTrId("Grant Accessibility Access")
            onClicked: model.requestAccess()
        }
        PermissionWaitingRow {
            objectName: "accessibilityWaitingRow"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            visible: model.didRequest
        }
        PermissionQuietButton {
            objectName: "showStepsAgainButton"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            visible: model.didRequest
            title: qsTrId("Show me the steps again")
            tint: Theme.appGreen
            onClicked: model.requestAccess()
        }
        Text {
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("You can revoke this permission in your desktop's settings at any time.")
            font: Theme.appFont(12)
            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.4)
        }
    }
}
