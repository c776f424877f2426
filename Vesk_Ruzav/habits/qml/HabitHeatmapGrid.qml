import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Habits

// A year as a heat map: one column per Monday-first week (the first on the leading side), seven
// squares each (Monday on top), a done day in `color`, every other day (missed, future, outside the
// year, before the habit counted, beyond a short week) in the quaternary fill; under it the twelve month
// letters, each a twelfth of the grid's width. Wider than its place, it scrolls sideways.
Item {
    id: root

    // The weeks, each a list of up to seven day states ("completed", "missed", "future", "empty").
    property var heatmapWeeks: []
    property color color: "orange"
    // The report's year (kept with the grid; the drawing does not use it).
    property int year: 0

    readonly property real cellSize: 6
    readonly property real cellSpacing: 1.5
    readonly property var monthLabels: ["J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"]

    readonly property var weeks: heatmapWeeks ? heatmapWeeks : []
    readonly property real gridWidth: weeks.length > 0 ? weeks.length * cellSize + (weeks.length - 1) * cellSpacing : 0
    readonly property real labelWidth: (cellSize + cellSpacing) * weeks.length / 12

    readonly property var colors: Theme.palette(root)
    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    function completed(week, day) {
        const days = weeks[week]
        return days !== null && days !== undefined && day < days.length && days[day] === "completed"
    }

    implicitWidth: content.width
    implicitHeight: content.height

    Flickable {
        id: scroller
        objectName: "heatmapScroller"
        anchors.fill: parent
        contentWidth: content.width
        contentHeight: content.height
        flickableDirection: Flickable.HorizontalFlick
        // Starts at the first week: on the right in right-to-left layouts.
        contentX: root.LayoutMirroring.enabled ? Math.max(0, contentWidth - width) : 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            spacing: 0

            Row {
                objectName: "heatmapColumns"
                spacing: root.cellSpacing
                Repeater {
                    model: root.weeks.length
                    Column {
                        id: weekColumn
                        required property int index
                        spacing: root.cellSpacing
                        Repeater {
                            model: 7
                            Rectangle {
                                required property int index
                                readonly property bool done: root.completed(weekColumn.index, index)
                                width: root.cellSize
                                height: root.cellSize
                                radius: 1.5
                                color: done ? root.color : tones.quaternaryFill
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "heatmapMonths"
                topPadding: 4
                spacing: 0
                Repeater {
                    model: root.monthLabels
                    Text {
                        width: root.labelWidth
                        textFormat: Text.PlainText
                        text: modelData
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.appFont(8, Font.Medium)
                        color: root.colors.secondaryLabel
                    }
                }
            }
        }
    }
}
