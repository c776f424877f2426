import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.ParentalChild
import VeskRuzav.Onboarding

// "Who is this computer for?": reports the role ("personal", "family_child" or "fleet") once it is settled:
// at once for personal, after the pairing or enrolment form succeeded for the others. Three cards on the
// left, the selected role's story (and, once "Continue" was pressed for a managed role, its form) on the
// right. A managed Mac that its parent or organisation still holds offers only its own form; on a child's
// Mac the parent's lock PIN frees the other cards.
Item {
    id: root
    objectName: "deviceRoleChooserView"

    readonly property alias model: chooser
    readonly property var colors: Theme.palette(root)
    property real gutter: 34
    property real chooserWidth: 360
    signal chosen(string role)

    DeviceRoleChooserModel {
        id: chooser
        onChosen: (role) => root.chosen(role)
    }

    readonly property var roles: [
        { role: "personal", title: qsTrId("This is my own computer"), subtitle: qsTrId("You set the protection"),
          eyebrow: qsTrId("Your own computer"),
          headline: qsTrId("You hold the keys, and you can watch over other devices"),
          points: [qsTrId("You pick this computer's protection level"), qsTrId("Supervise your family's devices from here"),
                   qsTrId("No one else can change these settings")] },
        { role: "family_child", title: qsTrId("Set up for a child"), subtitle: qsTrId("A parent sets the protection"),
          eyebrow: qsTrId("Set up for a child"),
          headline: qsTrId("A parent decides the rules from their own device"),
          points: [qsTrId("A parent approves apps and screen time"), qsTrId("Protection stays locked on this computer"),
                   qsTrId("Takes about two minutes to finish")] },
        { role: "fleet", title: qsTrId("Join an organisation"), subtitle: qsTrId("School or work sets the protection"),
          eyebrow: qsTrId("Join an organisation"),
          headline: qsTrId("Your school or workplace applies its own policy"),
          points: [qsTrId("An admin applies the protection policy"), qsTrId("You'll need a work email or joining code"),
                   qsTrId("Your personal account stays separate")] }
    ]
    readonly property var story: roles[chooser.selected === "fleet" ? 2 : chooser.selected === "family_child" ? 1 : 0]

    Row {
        anchors.fill: parent

        // The chooser.
        Rectangle {
            objectName: "roleChooserColumn"
            width: root.chooserWidth
            height: parent.height
            color: root.colors.appBackground

            Flickable {
                id: chooserScroll
                anchors.top: parent.top
                anchors.bottom: continueBar.top
                width: parent.width
                contentHeight: chooserColumn.implicitHeight + 68
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Column {
                    id: chooserColumn
                    x: root.gutter
                    y: 44
                    width: parent.width - 2 * root.gutter
                    spacing: 0

                    Column {
                        width: parent.width
                        spacing: 12
                        Text {
                            objectName: "roleChooserHeading"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: qsTrId("Who is this computer for?")
                            font: Theme.appFont(30, Font.Bold)
                            color: root.colors.primaryLabel
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 20
                            text: qsTrId("This decides who sets the protection on this computer. You can change it later in Settings.")
                            font: Theme.appFont(14)
                            color: root.colors.primaryLabel
                            opacity: 0.55
                        }
                    }

                    Column {
                        width: parent.width
                        topPadding: 30
                        spacing: 12
                        Repeater {
                            model: root.roles
                            delegate: RoleCard {
                                required property var modelData
                                objectName: "roleCard_" + modelData.role
                                width: parent.width
                                role: modelData.role
                                title: modelData.title
                                subtitle: modelData.subtitle
                                selected: chooser.selected === modelData.role
                                enabled: chooser.allowedRoles.indexOf(modelData.role) >= 0
                                onClicked: chooser.select(modelData.role)
                            }
                        }
                    }

                    // Why some cards are held back.
                    Column {
                        objectName: "roleHold"
                        visible: chooser.holdMessage.length > 0
                        width: parent.width
                        topPadding: 18
                        spacing: 14
                        Text {
                            objectName: "roleHoldMessage"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: chooser.holdMessage
                            font: Theme.appFont(13)
                            color: root.colors.primaryLabel
                            opacity: 0.6
                        }
                    }
                }
            }

            Item {
                id: continueBar
                anchors.bottom: parent.bottom
                width: parent.width
                height: chooser.committed ? 0 : 52 + 8 + 24
                PermissionPillButton {
                    objectName: "roleContinueButton"
                    visible: !chooser.committed
                    x: root.gutter
                    y: 8
                    width: parent.width - 2 * root.gutter
                    title: qsTrId("Continue")
                    onClicked: chooser.continueChoice()
                }
            }
        }

        // The story, and the form once a managed role was committed.
        Rectangle {
            objectName: "roleStoryPane"
            width: parent.width - root.chooserWidth
            height: parent.height
            color: root.colors.raisedBackground

            Flickable {
                anchors.fill: parent
                contentHeight: Math.max(height, paneColumn.implicitHeight + 72)
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Column {
                    id: paneColumn
                    x: 24
                    width: parent.width - 48
                    y: Math.max(36, (parent.height - implicitHeight) / 2)
                    spacing: 16

                    RoleStory {
                        // A new story per role and per state, so that it fades in.
                        id: storyView
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 420)
                        eyebrow: root.story.eyebrow
                        headline: root.story.headline
                        points: chooser.committed ? [] : root.story.points
                    }

                    // On a child's Mac held by its parent: the parent's lock PIN frees the other cards.
                    Loader {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 312)
                        active: chooser.hold === "parent" && !chooser.committed
                        visible: active
                        sourceComponent: LockPinEntry {
                            objectName: "roleParentPin"
                            title: qsTrId("Parent: enter the lock PIN")
                            onUnlocked: chooser.refresh()
                        }
                    }

                    Item {
                        visible: chooser.committed
                        width: 1
                        height: 8 - paneColumn.spacing / 2
                    }

                    Loader {
                        objectName: "roleFormLoader"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 360)
                        active: chooser.committed
                        sourceComponent: chooser.selected === "family_child" ? pairingForm
                                         : chooser.selected === "fleet" ? enrolmentForm : null
                    }
                }
            }
        }
    }

    Component {
        id: pairingForm
        FamilyChildLoginForm {
            onSignedIn: chooser.formCompleted("family_child")
        }
    }
    Component {
        id: enrolmentForm
        FleetEnrollForm {
            onEnrolled: chooser.formCompleted("fleet")
        }
    }
}
