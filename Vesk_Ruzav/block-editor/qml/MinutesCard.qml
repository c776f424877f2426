import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The duration card: an hours field and a minutes field, a caption under them and a row of preset
// chips. Typing keeps the duration within 0 to 23 h 59 min; the caller applies tighter bounds. A
// duration set from outside is shown as it is (1500 minutes shows 25 hours).
//
//     MinutesCard {
//         minutes: editor.minutes
//         onMinutesEdited: (minutes) => editor.minutes = minutes   // typing and the chips
//         chips: [15, 30, 60, 120]                                 // presets in minutes, in this order
//         caption: qsTrId("Block ends when the timer runs out")    // shown under the fields
//     }
Item {
    id: root

    property int minutes: 0
    property var chips: []
    property string caption

    signal minutesEdited(int minutes)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen
    readonly property int hours: Math.floor(minutes / 60)
    readonly property int restMinutes: minutes % 60

    implicitWidth: Math.max(fields.implicitWidth, 300) + 32
    implicitHeight: column.implicitHeight + 32

    SelectableCardBackground {
        anchors.fill: parent
        isSelected: false
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 14

        Column {
            width: parent.width
            spacing: 4

            Row {
                id: fields
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                UnitField {
                    objectName: "minutesCardHours"
                    value: root.hours
                    limit: 23
                    label: qsTrId("hours")
                    unit: qsTrId("hours")
                    size: 40
                    fieldWidth: 64
                    align: Text.AlignRight
                    onValueEdited: (v) => root.minutesEdited(v * 60 + root.restMinutes)
                }
                UnitField {
                    objectName: "minutesCardMinutes"
                    value: root.restMinutes
                    limit: 59
                    label: qsTrId("minutes")
                    unit: qsTrId("minutes")
                    size: 40
                    fieldWidth: 64
                    align: Text.AlignRight
                    onValueEdited: (v) => root.minutesEdited(root.hours * 60 + v)
                }
            }

            Text {
                width: parent.width
                visible: root.caption !== ""
                text: root.caption
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: Theme.appFont(13, Font.Medium)
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
            }
        }

        RowLayout {
            width: parent.width
            spacing: 8
            visible: root.chips.length > 0

            Repeater {
                model: root.chips

                T.AbstractButton {
                    id: chip
                    objectName: "minutesChip" + modelData
                    readonly property bool selected: modelData === root.minutes
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 38
                    focusPolicy: Qt.StrongFocus
                    checkable: false
                    checked: selected
                    Accessible.name: chipLabel.text
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: root.minutesEdited(modelData)

                    background: Rectangle {
                        radius: height / 2
                        color: chip.selected ? root.green : "transparent"
                        border.width: 1
                        border.color: chip.selected ? root.green
                                                    : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.2)
                    }
                    contentItem: Text {
                        id: chipLabel
                        text: EditorControls.durationText(modelData)
                        font: Theme.appFont(14, Font.Bold)
                        color: chip.selected ? "white" : root.primary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }
}
