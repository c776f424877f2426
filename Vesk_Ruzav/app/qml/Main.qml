import QtQuick
import VeskRuzav.Account
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Onboarding

// The main window: 800 by 700, identified as "main". Its root view shows one of three screens, as the
// root view model decides: the first-run steps, the Accessibility-permission step or the main
// interface; over them the card shown while a browser sign-in waits and the card stack; and, while the
// application is locked, the PIN card; and over everything the result sheet of an update check the user
// asked for. Closing the window keeps the application running in the tray;
// the application's Quit shortcut ends it.
Window {
    id: window
    objectName: "main"
    title: rootViewModel ? rootViewModel.displayName : "Vesk Redav"
    width: 800
    height: 700
    minimumWidth: 800
    maximumWidth: 800
    minimumHeight: 700
    maximumHeight: 700
    visible: true
    // The window's own colour (light 246, 246, 247; dark 20, 20, 21), under every screen.
    color: Theme.appBackground

    signal quitRequested()

    // Handed in by the application at load: the browser sign-in flow, the interface language and the
    // root view model (without one the main interface shows and nothing locks).
    property QtObject browserAuthFlow: null
    property QtObject languageManager: null
    property QtObject rootViewModel: null
    property PinGate pinGate: null
    // The update check the user asked for: its result sheet (null: none shown).
    property QtObject updateReport: null

    readonly property string content: rootViewModel ? rootViewModel.content : "main"

    AppLanguageModifier {
        anchors.fill: parent

        Item {
            id: rootView
            objectName: "rootView"

            Loader {
                id: contentLoader
                objectName: "rootContent"
                anchors.fill: parent
                sourceComponent: window.content === "onboarding" ? onboarding
                                 : window.content === "permission" ? permission : mainInterface
            }

            BrowserAuthWaitingCard {
                flow: window.browserAuthFlow
                languageCode: window.languageManager ? window.languageManager.languageCode : ""
            }

            // Every card of the shared stack covers the whole window, the first-run steps included.
            MacModalHost { anchors.fill: parent }
        }
    }

    Component {
        id: onboarding
        OnboardingView {
            anchors.fill: parent
            displayName: window.title
            // The flow has stored its end; the root view reads it again and shows the main interface.
            onFinished: if (window.rootViewModel) window.rootViewModel.refresh()
        }
    }

    Component {
        id: permission
        // The root view replaces the step as soon as the permission is granted.
        ScreenTimePermissionView {
            anchors.fill: parent
            onCompleted: {}
        }
    }

    Component {
        id: mainInterface
        MainTabView { anchors.fill: parent }
    }

    // The lock: while the application is locked and no mindful pause shows, the PIN pad covers the whole
    // window, over the cards already open. Neither the backdrop nor Escape closes it; only the right PIN
    // does (or the pad's close, which hides the application and leaves it locked).
    MacCardCover {
        id: lockCover
        objectName: "lockCover"
        isPresented: window.rootViewModel !== null && window.rootViewModel.isLockShown
        interactiveDismiss: false
        size: Qt.size(720, 560)
        card: Component {
            AppLanguageModifier {
                Rectangle {
                    id: lockCard
                    objectName: "lockCard"
                    color: Theme.palette(lockCard).appBackground

                    // The PIN pad in its verifying mode. It reports a matching PIN with `matched()` and its
                    // close button with `closeRequested()`.
                    Loader {
                        id: pinPad
                        objectName: "pinPad"
                        anchors.fill: parent
                        source: window.rootViewModel ? window.rootViewModel.pinPadSource : ""
                        onLoaded: {
                            if ("mode" in item)
                                item.mode = "verify"
                        }
                    }

                    Connections {
                        target: pinPad.item
                        ignoreUnknownSignals: true
                        function onMatched() { window.rootViewModel.pinMatched() }
                        function onCloseRequested() { window.rootViewModel.closeLockPad() }
                    }
                }
            }
        }
        // Only the view model takes the card away: were it closed from inside while still locked, it
        // comes straight back.
        onDismiss: isPresented = Qt.binding(function () {
            return window.rootViewModel !== null && window.rootViewModel.isLockShown
        })
    }

    // Guarded work of the shell itself (the hidden erase) asks for the PIN here.
    PinGateCover {
        objectName: "pinGateCover"
        gate: window.pinGate
    }

    ResultSheetHost {
        objectName: "updateCheckSheet"
        anchors.fill: parent
        presentation: window.updateReport ? window.updateReport.presentation : null
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: window.quitRequested()
    }
}
