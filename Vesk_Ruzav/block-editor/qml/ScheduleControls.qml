import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The weekly schedule form of the quick-block sheet over a draft that its owner keeps: a name, a daily
// time range and the days, with three quick selections. Every control writes the whole draft at once.
//
//     ScheduleControls { draft: sheet.draft }
ColumnLayout {
    id: root

    property ScheduleDraftModel draft: null
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"

    spacing: 16

    component SectionLabel: Text {
        font: Theme.appFont(12, Font.DemiBold)
        color: root.colors.secondaryLabel
    }

    component QuickSelectButton: T.AbstractButton {
        id: quick
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property bool isSelected: false
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        focusPolicy: Qt.NoFocus
        topPadding: 8
        bottomPadding: 8
        Accessible.selected: isSelected
        contentItem: Text {
            text: quick.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.appFont(13, Font.Medium)
            color: quick.isSelected ? root.onAccent : root.colors.primaryLabel
        }
        background: Rectangle {
            radius: height / 2
            color: quick.isSelected ? root.colors.accentGreen : root.colors.cardBackground
        }
    }

    // The first letter of the day's English name, never translated.
    component DayButton: T.AbstractButton {
        id: dayButton
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        property int day: 0
        property bool isSelected: false
        readonly property var names: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        Accessible.name: names[day]
        Accessible.selected: isSelected
        contentItem: Text {
            text: dayButton.names[dayButton.day].charAt(0)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Theme.appFont(14, Font.DemiBold)
            color: dayButton.isSelected ? root.onAccent : root.colors.primaryLabel
        }
        background: Item {
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height)
                height: width
                radius: width / 2
                color: dayButton.isSelected ? root.colors.accentGreen : root.colors.cardBackground
            }
        }
    }

    component TimeTile: Rectangle {
        id: tile
        property string label
        property string pickerName
        property int hour: 0
        property int minute: 0
        signal picked(int hour, int minute)
        implicitWidth: tileRow.implicitWidth + 24
        implicitHeight: tileRow.implicitHeight + 12
        radius: height / 2
        color: root.colors.cardBackground
        RowLayout {
            id: tileRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                text: qsTrId(tile.label)
                font: Theme.appFont(14, Font.Medium)
                color: root.colors.secondaryLabel
            }
            ScheduleTimePicker {
                objectName: tile.pickerName
                draft: root.draft
                hour: tile.hour
                minute: tile.minute
                onPicked: (h, m) => tile.picked(h, m)
            }
        }
    }

    // Name.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { text: qsTrId("Schedule Name").toLocaleUpperCase() }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: nameField.implicitHeight + 20
            radius: height / 2
            color: root.colors.cardBackground
            Basic.TextField {
                id: nameField
                objectName: "scheduleName"
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                verticalAlignment: TextInput.AlignVCenter
                text: root.draft !== null ? root.draft.name : ""
                placeholderText: qsTrId("e.g., Study, Work, Sleep")
                placeholderTextColor: root.colors.secondaryLabel
                font: Theme.appFont(14, Font.Medium)
                color: root.colors.primaryLabel
                background: null
                padding: 0
                onTextEdited: root.draft.name = text
            }
        }
    }

    // Time range.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { text: qsTrId("Time Range").toLocaleUpperCase() }
        RowLayout {
            Layout.fillWidth: true
            TimeTile {
                label: "From"
                pickerName: "scheduleStart"
                hour: root.draft !== null ? root.draft.startHour : 9
                minute: root.draft !== null ? root.draft.startMinute : 0
                onPicked: (h, m) => root.draft.setStart(h, m)
            }
            Item { Layout.fillWidth: true }
            TimeTile {
                label: "To"
                pickerName: "scheduleEnd"
                hour: root.draft !== null ? root.draft.endHour : 17
                minute: root.draft !== null ? root.draft.endMinute : 0
                onPicked: (h, m) => root.draft.setEnd(h, m)
            }
        }
    }

    // Days.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { text: qsTrId("Days").toLocaleUpperCase() }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            QuickSelectButton {
                objectName: "scheduleAllDays"
                text: qsTrId("All days")
                isSelected: root.draft !== null && root.draft.allDays
                onClicked: root.draft.selectAllDays()
            }
            QuickSelectButton {
                objectName: "scheduleWeekdays"
                text: qsTrId("Weekdays")
                isSelected: root.draft !== null && root.draft.weekdays
                onClicked: root.draft.selectWeekdays()
            }
            QuickSelectButton {
                objectName: "scheduleWeekends"
                text: qsTrId("Weekends")
                isSelected: root.draft !== null && root.draft.weekends
                onClicked: root.draft.selectWeekends()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: 7
                delegate: DayButton {
                    required property int index
                    objectName: "scheduleDay_" + index
                    day: index
                    isSelected: root.draft !== null && root.draft.days.indexOf(index) >= 0
                    onClicked: root.draft.toggleDay(index)
                }
            }
        }
    }
}
