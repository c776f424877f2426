import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// A minus or plus button of the prayer sheets' steppers: the symbol at 13 points bold in a 28 by 28
// frame, faded to 0.4 while disabled.
T.AbstractButton {
    id: root

    // "minus" or "plus".
    property string symbol: "plus"
    readonly property var colors: Theme.palette(root)

    implicitWidth: 28
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.4
    Accessible.name: symbol === "minus" ? qsTrId("Decrease") : qsTrId("Increase")

    contentItem: Item {
        PrayerSettingsSymbol {
            anchors.centerIn: parent
            name: root.symbol
            pointSize: 13
            weight: Font.Bold
            color: root.colors.primaryLabel
        }
    }
}
