import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The daily-limit chips of the usage-limit sheets, four to a row; exactly one is highlighted.
// `choices` holds {minutes, label, verbatim}: labels are text keys unless verbatim.
GridLayout {
    id: root

    property var choices: []
    property int selectedMinutes: 0
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"

    signal chosen(int minutes)

    columns: 4
    columnSpacing: 8
    rowSpacing: 8

    Repeater {
        model: root.choices
        delegate: T.AbstractButton {
            id: chip
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
            required property var modelData
            readonly property bool isSelected: root.selectedMinutes === modelData.minutes
            objectName: "limitChip_" + modelData.minutes
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.minimumWidth: 10
            focusPolicy: Qt.NoFocus
            topPadding: 8
            bottomPadding: 8
            leftPadding: 4
            rightPadding: 4
            Accessible.selected: isSelected
            onClicked: root.chosen(modelData.minutes)
            contentItem: Text {
                text: chip.modelData.verbatim ? chip.modelData.label : qsTrId(chip.modelData.label)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.appFont(14, Font.Medium)
                color: chip.isSelected ? root.onAccent : root.colors.primaryLabel
            }
            background: Rectangle {
                radius: height / 2
                color: chip.isSelected ? root.colors.accentGreen : root.colors.cardBackground
            }
        }
    }
}
