import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The countdown panel's window: frameless, above every other window, never taking the focus. The panel
// (`panel`) places, shows and hides it.
Window {
    id: panelWindow
    objectName: "emergencyQuitPanel"
    title: "Vesk Redav"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    color: "transparent"
    visible: false
    width: content.implicitWidth
    height: content.implicitHeight

    required property EmergencyQuitPanel panel

    AppLanguageModifier {
        id: content
        anchors.fill: parent

        CountdownCard {
            objectName: "countdownCard"
            timeText: panelWindow.panel.timeText
            onCancel: panelWindow.panel.cancel()
        }
    }
}
