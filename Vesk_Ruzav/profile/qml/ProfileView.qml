import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Home
import VeskRuzav.Onboarding
import VeskRuzav.ParentalChild
import VeskRuzav.Protection
import VeskRuzav.Profile

// The "Profile" tab: the account header, the referral card (signed in on a personal Mac), the "Contact"
// and "Others" cards of profile rows, and the product line with the version. The rows' clicks go to
// the row actions, which decide; the sheets, alerts, PIN pad, parent prompt and the pushed account
// deletion page follow their state. Each showing refreshes the account profile.
Item {
    id: root
    objectName: "profileView"

    // The tab's navigation stack (given by the shell); the referral card pushes the programme screen on it.
    property var navigationController: null
    readonly property alias viewModel: model
    readonly property alias actions: rowActions
    readonly property var colors: Theme.palette(root)

    ProfileViewModel { id: model }
    ProfileRowActions { id: rowActions }

    onVisibleChanged: visible ? model.appear() : model.disappear()
    Component.onCompleted: if (visible) model.appear()
    Component.onDestruction: model.disappear()

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Flickable {
        id: scroll
        objectName: "profileScroll"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: scroll.width
            spacing: 0

            ProfileHeader {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                viewModel: model
                onSignInRequested: signInCover.isPresented = true
            }

            Loader {
                objectName: "referralCardSlot"
                Layout.fillWidth: true
                Layout.topMargin: active ? 16 : 0
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                active: model.showsReferralCard
                visible: active
                sourceComponent: ReferralProfileCard {
                    onOpenProgramRequested: if (root.navigationController) root.navigationController.push("referralProgram", {})
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                text: qsTrId("Contact")
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }

            ProfileCard {
                objectName: "contactCard"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                items: model.contactItems
                onActivated: name => rowActions.activate(name)
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                text: qsTrId("Others")
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }

            ProfileCard {
                objectName: "othersCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                items: model.otherItems
                onActivated: name => rowActions.activate(name)
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                spacing: 4

                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTrId("Vesk Redav - Family Safe, Private, Ads Free")
                    font: Theme.appFont(13, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "versionLine"
                    Layout.fillWidth: true
                    visible: model.versionText !== ""
                    textFormat: Text.PlainText
                    text: qsTrId("Version %1").arg(model.versionText)
                    font: Theme.appFont(12)
                    color: root.colors.primaryLabel
                    opacity: 0.6
                }
            }
        }
    }

    // The account deletion page, pushed over the profile under its title bar.
    Loader {
        objectName: "deletionPageSlot"
        anchors.fill: parent
        active: rowActions.pushedPage === "deleteAccount"
        sourceComponent: Rectangle {
            color: root.colors.appBackground
            // The page covers the profile: nothing under it takes a click or a scroll.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
            }
            MacScreenTitle {
                anchors.fill: parent
                title: qsTrId("Delete Account")
                showsBack: true
                backAction: function () { rowActions.closePage() }
                DeleteAccountWebView {
                    anchors.fill: parent
                }
            }
        }
    }

    MacCardCover {
        id: signInCover
        size: Qt.size(760, 600)
        card: Component {
            AppLanguageModifier {
                SignInRoleSheet {
                    anchors.fill: parent
                    onClosed: signInCover.close()
                }
            }
        }
    }

    MacCardCover {
        id: languageCover
        size: Qt.size(520, 640)
        onDismiss: rowActions.closeSheet()
        card: Component {
            AppLanguageModifier {
                LanguageSelectionSheet {
                    anchors.fill: parent
                    onClosed: rowActions.closeSheet()
                }
            }
        }
    }

    MacCardCover {
        id: appearanceCover
        size: Qt.size(460, 360)
        onDismiss: rowActions.closeSheet()
        card: Component {
            AppLanguageModifier {
                AppearanceSelectionSheet {
                    anchors.fill: parent
                    onClosed: rowActions.closeSheet()
                }
            }
        }
    }

    MacCardCover {
        id: whatsAppCover
        size: Qt.size(460, 320)
        onDismiss: rowActions.closeSheet()
        card: Component {
            AppLanguageModifier {
                WhatsAppSupportSheet {
                    anchors.fill: parent
                    dismiss: function () { rowActions.closeSheet() }
                }
            }
        }
    }

    MacCardCover {
        id: parentCover
        size: Qt.size(408, 380)
        onDismiss: rowActions.closeParentSignOut()
        card: Component {
            AppLanguageModifier {
                Rectangle {
                    anchors.fill: parent
                    radius: 26
                    color: root.colors.appBackground
                    LockPinEntry {
                        objectName: "parentSignOutEntry"
                        anchors.fill: parent
                        anchors.leftMargin: 24
                        anchors.rightMargin: 24
                        anchors.topMargin: 44
                        anchors.bottomMargin: 44
                        title: qsTrId("Parent: enter the lock PIN to remove supervision")
                        subtitle: qsTrId("This computer is removed from your child's account and its filter settings are deleted.")
                        onUnlocked: rowActions.parentUnlocked()
                    }
                    MacCloseButton { }
                }
            }
        }
    }

    Connections {
        target: rowActions
        function onSheetChanged() {
            languageCover.isPresented = rowActions.sheet === "language"
            appearanceCover.isPresented = rowActions.sheet === "appearance"
            whatsAppCover.isPresented = rowActions.sheet === "whatsAppSupport"
        }
        function onShowsParentSignOutChanged() {
            parentCover.isPresented = rowActions.showsParentSignOut
        }
    }

    PinGateCover { gate: rowActions.pinGate }

    ProtectionDialog {
        objectName: "signOutConfirmation"
        anchors.fill: parent
        shown: rowActions.alert === "signOutConfirmation"
        title: "Sign out and erase this computer?"
        message: "Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered."
        buttons: [
            { key: "Sign Out and Erase", role: "destructive", action: function () { rowActions.confirmSignOut() } },
            { key: "Cancel", role: "cancel", action: function () { rowActions.dismissAlert() } }
        ]
    }

    ProtectionDialog {
        objectName: "uninstallBlockedAlert"
        anchors.fill: parent
        shown: rowActions.alert === "uninstallBlocked"
        title: "Uninstall Protection Active"
        message: "Disable Uninstall Protection before logging out."
        buttons: [
            { key: "OK", role: "cancel", action: function () { rowActions.dismissAlert() } }
        ]
    }

    ProtectionDialog {
        objectName: "childModeRequiredAlert"
        anchors.fill: parent
        shown: rowActions.alert === "childModeRequired"
        title: "Uninstall Protection Active"
        message: "Child mode requires Uninstall Protection on this computer."
        buttons: [
            { key: "OK", role: "cancel", action: function () { rowActions.dismissAlert() } }
        ]
    }

    ProtectionDialog {
        objectName: "shareMenu"
        anchors.fill: parent
        shown: rowActions.shareAddress.toString() !== ""
        title: "Share"
        message: "Share Vesk Redav with your friends and family."
        buttons: [
            { key: "Copy Link", role: "default", action: function () { rowActions.copyShareAddress() } },
            { key: "Open in Browser", role: "default", action: function () { rowActions.openShareAddress() } },
            { key: "Cancel", role: "cancel", action: function () { rowActions.closeShareMenu() } }
        ]
    }
}
