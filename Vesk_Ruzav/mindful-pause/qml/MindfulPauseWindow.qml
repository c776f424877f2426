import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The pause window: frameless, above every other window, in the selected language. The overlay
// (`overlay`) places, shows and hides it and gives it a fresh pause screen model for every pause; the
// screen is built anew whenever the model changes.
Window {
    id: pauseWindow
    objectName: "mindfulPauseWindow"
    title: "Vesk Redav"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    visible: false

    required property MindfulPauseOverlay overlay

    AppLanguageModifier {
        anchors.fill: parent

        Item {
            Loader {
                anchors.fill: parent
                active: pauseWindow.overlay.viewModel !== null
                sourceComponent: MindfulPauseView {
                    objectName: "mindfulPauseView"
                    viewModel: pauseWindow.overlay.viewModel
                }
            }
        }
    }
}
