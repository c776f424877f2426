import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Home
import VeskRuzav.SafeInternet
import VeskRuzav.Onboarding

// The Safe Internet step; reports whether Safe Internet was on when it ended. The scrolling showcase
// over a fixed bar of buttons; over them the protection-level card, the System Settings tutorial (in
// place of the content), the activation sheet and the failure sheet. The decisions are the step model's.
Item {
    id: root
    objectName: "safeInternetOnboardingView"

    // A managed Mac (family child or fleet): no sign-in, "Continue" once Safe Internet is on.
    property bool requiresSetup: false
    signal completed(bool safeInternetOn)

    readonly property alias model: step
    readonly property var colors: Theme.palette(root)

    SafeInternetStepModel {
        id: step
        requiresSetup: root.requiresSetup
        onCompleted: function (safeInternetOn) { root.completed(safeInternetOn) }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    // The showcase and the button bar, at most 650 wide, centred.
    ColumnLayout {
        id: content
        objectName: "safeInternetContent"
        width: Math.min(650, root.width)
        height: root.height
        x: (root.width - width) / 2
        spacing: 0
        visible: !step.showHowTo

        SafeInternetShowcase {
            id: showcase
            Layout.fillWidth: true
            Layout.fillHeight: true
            showsReviewClose: step.showsReviewClose
            reviewCloseEnabled: !step.isProcessing
            onReviewCloseClicked: step.reviewClose()
            onScrolled: function (offset, height) { step.trackScroll(offset, height) }
        }

        Rectangle {
            objectName: "safeInternetButtonBar"
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight
            color: root.colors.appBackground
            opacity: step.showProtectionSelectionSheet ? 0.15 : 1
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

            BottomPaddingWhenNoSafeArea {
                id: bar
                width: parent.width
                padding: 16

                Column {
                    width: parent.width
                    topPadding: 8
                    spacing: 8

                    MainCTAButton {
                        objectName: "safeInternetPrimary"
                        width: parent.width
                        visible: step.primaryAction !== ""
                        padding: 20
                        isEnabled: !step.isProcessing
                        title: step.primaryAction === "finishSetup" ? "Finish Setup" : "Set up Safe Internet"
                        onAction: step.primaryAction === "finishSetup" ? step.openHowTo() : step.setUp()
                    }
                    MainCTAButton {
                        objectName: "safeInternetContinue"
                        width: parent.width
                        visible: step.secondaryAction === "continue"
                        padding: 20
                        isEnabled: !step.isProcessing
                        title: "Continue"
                        onAction: step.completeStep()
                    }
                    MainCTAButton {
                        objectName: "safeInternetSignIn"
                        width: parent.width
                        visible: step.secondaryAction === "signIn"
                        padding: 20
                        isEnabled: !step.isProcessing
                        title: "Sign in to Continue"
                        backgroundColor: root.colors.primaryLabel
                        foregroundColor: root.colors.appBackground
                        onAction: step.signIn()
                    }
                }
            }
        }
    }

    // The tutorial in place of the content, entering from the trailing edge.
    Loader {
        id: howTo
        objectName: "safeInternetHowTo"
        width: root.width
        height: root.height
        active: step.showHowTo
        onLoaded: slideIn.restart()
        sourceComponent: Component {
            HomeHowToActivateView {
                isActivate: true
                back: function () { step.closeHowTo() }
            }
        }
        NumberAnimation {
            id: slideIn
            target: howTo
            property: "x"
            from: root.LayoutMirroring.enabled ? -root.width : root.width
            to: 0
            duration: 300
            easing.type: Easing.InOutQuad
        }
    }

    MacCardCover {
        id: levelCover
        objectName: "safeInternetLevelCover"
        size: Qt.size(720, 560)
        onDismiss: step.showProtectionSelectionSheet = false
        card: Component {
            AppLanguageModifier {
                ProtectionLevelSelectionSheet { anchors.fill: parent; viewModel: step.levelSelection }
            }
        }
    }

    MacCardCover {
        id: congratsCover
        objectName: "safeInternetCongratsCover"
        size: Qt.size(460, 260)
        interactiveDismiss: false
        onDismiss: step.showCongrats = false
        card: Component {
            AppLanguageModifier {
                SafeInternetCongratsView {
                    anchors.fill: parent
                    onIsPresentedChanged: if (!isPresented) congratsCover.close()
                }
            }
        }
    }

    ResultSheetHost {
        anchors.fill: parent
        presentation: step.result
    }

    Connections {
        target: step
        function onSheetsChanged() {
            levelCover.isPresented = step.showProtectionSelectionSheet
            congratsCover.isPresented = step.showCongrats
        }
    }

    onVisibleChanged: visible ? step.appeared() : step.disappeared()
    Component.onCompleted: {
        if (visible)
            step.appeared()
    }
    Component.onDestruction: step.disappeared()
}
