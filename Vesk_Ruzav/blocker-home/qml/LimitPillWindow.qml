import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The pill's window: frameless, above other windows on every desktop, never focused, letting every click
// through to what lies below. `hud` places, shows and hides it; its size follows the pill's.
Window {
    id: pillWindow
    objectName: "limitPillWindow"
    title: "Vesk Redav"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
           | Qt.WindowTransparentForInput
    color: "transparent"
    visible: false
    width: pill.implicitWidth
    height: pill.implicitHeight

    required property LimitHUD hud

    LimitPill {
        id: pill
        objectName: "limitPill"
        anchors.fill: parent
        text: pillWindow.hud.text
        revealed: pillWindow.hud.revealed
    }
}
