import QtQuick
import VeskRuzav.UiKit

// The named colours of the protection tabs in the scheme of the item they serve:
//
//     TabColors { id: tint; dark: Theme.isDarkAt(root) }
//     color: tint.named("purple")
QtObject {
    property bool dark: false

    readonly property color red: dark ? "#FF453A" : "#FF3B30"
    readonly property color blue: dark ? "#0A84FF" : "#007AFF"
    readonly property color purple: dark ? "#BF5AF2" : "#AF52DE"
    readonly property color cyan: dark ? "#64D2FF" : "#32ADE6"
    readonly property color green: Theme.appGreen
    readonly property color gray: "#8E8E93"
    // The fill of count badges and of list cards without glass.
    readonly property color cardSurface: dark ? Qt.rgba(27 / 255, 28 / 255, 29 / 255, 1) : "white"
    // The fill of the letter circles of applications.
    readonly property color tertiaryFill: dark ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.24)
                                               : Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.12)
    // The hairline between rows.
    readonly property color divider: dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.1)

    function named(name) {
        switch (name) {
        case "red": return red
        case "blue": return blue
        case "purple": return purple
        case "cyan": return cyan
        case "green": return green
        default: return gray
        }
    }
}
