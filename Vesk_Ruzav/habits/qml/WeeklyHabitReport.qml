import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The week page of the habit report: the completion grid (a row per habit, a column per day, Monday
// first) with medals under the perfect days, four figures, and the prayer deeds when the week has
// prayer figures. It draws the week's report as it is given: no state, no buttons, no events. Days
// after `today` are dimmed whether or not they are marked done.
T.Pane {
    id: root
    objectName: "weeklyHabitReport"

    // The week's report (habits, completionGrid, weekDates, perfectDayIndices, metPercentage,
    // bestDayCount, totalDone, bestStreak, prayerSubHabitStats); null draws an empty week.
    property var data: null
    // Today, "yyyy-MM-dd" ("" judges no day to be in the future).
    property string today: ""

    readonly property var dayHeaders: ["M", "T", "W", "T", "F", "S", "S"]
    readonly property real cellSize: 20
    readonly property real gridLineWidth: 0.5

    readonly property var habits: data && data.habits ? data.habits : []
    readonly property var grid: data && data.completionGrid ? data.completionGrid : []
    readonly property var weekDates: data && data.weekDates ? data.weekDates : []
    readonly property var perfectDays: data && data.perfectDayIndices ? data.perfectDayIndices : []
    readonly property var prayerStats: data && data.prayerSubHabitStats ? data.prayerSubHabitStats : null

    readonly property var colors: Theme.palette(root)
    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    // Whether the habit of row `row` was done on day `day` (a missing entry is not done).
    function done(row, day) {
        const cells = row < grid.length ? grid[row] : null
        return cells !== null && cells !== undefined && day < cells.length && cells[day] === true
    }
    // Whether day `day` lies after today (a missing date does not).
    function future(day) {
        return day < weekDates.length && tones.isFuture(tones.dayKey(weekDates[day]), root.today)
    }

    padding: 0
    background: null
    contentWidth: page.implicitWidth
    contentHeight: page.implicitHeight

    component GridLine: Rectangle {
        color: tones.gridLine
    }
    component VerticalLine: GridLine {
        Layout.fillHeight: true
        Layout.preferredWidth: root.gridLineWidth
    }
    component HorizontalLine: GridLine {
        Layout.fillWidth: true
        Layout.preferredHeight: root.gridLineWidth
    }
    // The seven day columns of a row, a line before every one but the first.
    component DayColumns: RowLayout {
        id: days
        property Component cell
        spacing: 0
        Repeater {
            model: 7
            RowLayout {
                spacing: 0
                Layout.fillHeight: true
                VerticalLine { visible: index > 0 }
                Loader {
                    Layout.preferredWidth: root.cellSize + 8
                    Layout.preferredHeight: root.cellSize + 8
                    // The loaded cell reads its day index from here.
                    property int day: index
                    sourceComponent: days.cell
                }
            }
        }
    }

    ColumnLayout {
        id: page
        // The page's own width, whatever the content item is given.
        width: root.availableWidth
        spacing: 16

        GlassCard {
            objectName: "weeklyGrid"
            Layout.fillWidth: true
            implicitHeight: gridColumn.implicitHeight

            ColumnLayout {
                id: gridColumn
                anchors.fill: parent
                spacing: 0

                // The day letters over the columns.
                RowLayout {
                    objectName: "weeklyHeaderRow"
                    Layout.fillWidth: true
                    Layout.rightMargin: 8
                    spacing: 0
                    Item { Layout.fillWidth: true; Layout.preferredHeight: 28 }
                    VerticalLine { }
                    DayColumns {
                        cell: Text {
                            readonly property int day: parent && parent.day !== undefined ? parent.day : 0
                            textFormat: Text.PlainText
                            text: root.dayHeaders[day]
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.appFont(12, Font.DemiBold)
                            color: root.colors.secondaryLabel
                        }
                    }
                }
                HorizontalLine { }

                Repeater {
                    model: root.habits
                    ColumnLayout {
                        id: habitRow
                        objectName: "weeklyHabitRow_" + index
                        required property int index
                        required property var modelData
                        readonly property color habitColor: modelData.backgroundColor
                        Layout.fillWidth: true
                        spacing: 0

                        HorizontalLine { visible: habitRow.index > 0 }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.rightMargin: 8
                            spacing: 0

                            RowLayout {
                                Layout.fillWidth: true
                                Layout.preferredHeight: root.cellSize + 8
                                Layout.leftMargin: 8
                                spacing: 4
                                HabitReportSymbol {
                                    Layout.preferredWidth: 18
                                    Layout.preferredHeight: 16
                                    name: habitRow.modelData.sfSymbol
                                    pointSize: 12
                                    weight: Font.Medium
                                    color: habitRow.habitColor
                                }
                                Text {
                                    objectName: "weeklyHabitName_" + habitRow.index
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: habitRow.modelData.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    horizontalAlignment: Text.AlignLeft
                                    font: Theme.appFont(12, Font.Medium)
                                    color: root.colors.primaryLabel
                                }
                            }
                            VerticalLine { }
                            DayColumns {
                                cell: Item {
                                    readonly property int day: parent && parent.day !== undefined ? parent.day : 0
                                    readonly property bool isFuture: root.future(day)
                                    readonly property bool isDone: root.done(habitRow.index, day)
                                    Rectangle {
                                        objectName: "weeklyCell_" + habitRow.index + "_" + day
                                        anchors.centerIn: parent
                                        width: root.cellSize
                                        height: root.cellSize
                                        radius: 6
                                        color: !parent.isFuture && parent.isDone ? habitRow.habitColor : tones.tertiaryFill
                                        opacity: parent.isFuture ? 0.4 : 1
                                        property bool done: parent.isDone
                                        property bool future: parent.isFuture
                                    }
                                }
                            }
                        }
                    }
                }

                // The medals under the perfect days.
                HorizontalLine { visible: root.perfectDays.length > 0 }
                RowLayout {
                    objectName: "weeklyBestRow"
                    visible: root.perfectDays.length > 0
                    Layout.fillWidth: true
                    Layout.rightMargin: 8
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 28
                        spacing: 6
                        HabitReportSymbol {
                            name: "trophy.fill"
                            pointSize: 12
                            weight: Font.Medium
                            color: tones.orange
                        }
                        Text {
                            objectName: "weeklyBestLabel"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: qsTrId("Best")
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.appFont(11, Font.DemiBold)
                            color: tones.orange
                        }
                    }
                    VerticalLine { }
                    DayColumns {
                        cell: Item {
                            id: medalCell
                            readonly property int day: parent && parent.day !== undefined ? parent.day : 0
                            HabitReportSymbol {
                                objectName: "weeklyMedal_" + medalCell.day
                                anchors.centerIn: parent
                                visible: root.perfectDays.indexOf(medalCell.day) >= 0
                                name: "medal.fill"
                                pointSize: 14
                                weight: Font.Bold
                                color: tones.orange
                            }
                        }
                    }
                }
            }
        }

        GridLayout {
            objectName: "weeklyStats"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 8
            rowSpacing: 8

            HabitReportStatCard {
                objectName: "weeklyMet"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: tones.percentText(root.data ? root.data.metPercentage : 0)
                label: "Met"
                valueColor: tones.red
            }
            HabitReportStatCard {
                objectName: "weeklyBestDay"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: tones.numberText(root.data ? root.data.bestDayCount : 0)
                label: "Best Day"
                valueColor: tones.blue
            }
            HabitReportStatCard {
                objectName: "weeklyTotalDone"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: tones.numberText(root.data ? root.data.totalDone : 0)
                label: "Total Done"
                valueColor: tones.green
            }
            HabitReportStatCard {
                objectName: "weeklyBestStreak"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: tones.numberText(root.data ? root.data.bestStreak : 0)
                label: "Best Streak"
                valueColor: tones.orange
            }
        }

        PrayerSubHabitReportSection {
            visible: root.prayerStats !== null
            Layout.fillWidth: true
            stats: root.prayerStats
        }
    }
}
