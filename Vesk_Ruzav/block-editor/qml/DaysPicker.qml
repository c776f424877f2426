import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The weekday chooser: "Repeat on" with three preset pills (every day, weekdays, weekends) and the
// seven day buttons in the user's week order (from the locale's first weekday). Days are their numbers,
// Sunday 1 to Saturday 7, in any order.
//
//     DaysPicker {
//         days: editor.days                                 // e.g. [2, 3, 4, 5, 6]
//         onDaysEdited: (days) => editor.days = days        // a pill's set, or a day added or removed
//     }
Column {
    id: root

    property var days: []

    signal daysEdited(var days)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen

    function contains(day) {
        for (let i = 0; i < root.days.length; ++i) {
            if (root.days[i] === day)
                return true
        }
        return false
    }

    spacing: 12

    RowLayout {
        width: parent.width
        spacing: 6

        Text {
            text: qsTrId("Repeat on")
            font: Theme.appFont(16, Font.Bold)
            color: root.primary
        }

        Item { Layout.fillWidth: true }

        Repeater {
            model: [
                { key: "Every day", name: "daysPillEveryDay", set: EditorControls.everyDay() },
                { key: "Weekdays", name: "daysPillWeekdays", set: EditorControls.weekdays() },
                { key: "Weekends", name: "daysPillWeekends", set: EditorControls.weekends() }
            ]

            T.AbstractButton {
                id: pill
                objectName: modelData.name
                readonly property bool selected: EditorControls.sameDays(root.days, modelData.set)
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                focusPolicy: Qt.StrongFocus
                Accessible.name: pillLabel.text
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: root.daysEdited(modelData.set)

                background: Rectangle {
                    radius: height / 2
                    color: pill.selected ? Qt.rgba(root.green.r, root.green.g, root.green.b, 0.12) : "transparent"
                    border.width: 1
                    border.color: pill.selected ? root.green : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.2)
                }
                contentItem: Text {
                    id: pillLabel
                    text: qsTrId(modelData.key)
                    font: Theme.appFont(13, Font.DemiBold)
                    color: pill.selected ? root.green
                                         : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.7)
                }
            }
        }
    }

    RowLayout {
        width: parent.width
        spacing: 8

        Repeater {
            objectName: "dayButtons"
            model: EditorControls.orderedWeekDays()

            T.AbstractButton {
                id: dayButton
                objectName: "dayButton" + modelData.day
                readonly property int day: modelData.day
                readonly property bool selected: root.contains(modelData.day)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 36
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.full
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: root.daysEdited(EditorControls.toggledDay(root.days, modelData.day))

                background: Rectangle {
                    radius: height / 2
                    color: dayButton.selected ? root.green
                                              : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
                }
                contentItem: Text {
                    text: modelData.short
                    font: Theme.appFont(14, Font.DemiBold)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: dayButton.selected ? "white"
                                              : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.7)
                }
            }
        }
    }

    Text {
        objectName: "daysPickerEmpty"
        visible: root.days.length === 0
        text: EditorControls.daysSummary([])
        font: Theme.appFont(13, Font.Normal)
        color: "#FF3B30"
    }
}
