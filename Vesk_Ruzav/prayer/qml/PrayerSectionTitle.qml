import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The title of a section of the prayer settings sheet: 13 points bold at half the primary colour,
// 16 points in from either side.
Text {
    readonly property var colors: Theme.palette(this)
    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    font: Theme.appFont(13, Font.Bold)
    color: Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.5)
}
