import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The year page of the habit report: the prayer deeds when the year has prayer figures, over one card
// per habit with its heat map (YearlyHabitRow). It draws the year's report as it is given: no state, no
// buttons, no events.
T.Pane {
    id: root
    objectName: "yearlyHabitReport"

    // The year's report (habitRows, year, prayerSubHabitStats); null draws an empty year.
    property var data: null

    readonly property var habitRows: data && data.habitRows ? data.habitRows : []
    readonly property var prayerStats: data && data.prayerSubHabitStats ? data.prayerSubHabitStats : null

    padding: 0
    background: null
    contentWidth: page.implicitWidth
    contentHeight: page.implicitHeight


    ColumnLayout {
        id: page
        // The page's own width, whatever the content item is given.
        width: root.availableWidth
        spacing: 16

        PrayerSubHabitReportSection {
            visible: root.prayerStats !== null
            Layout.fillWidth: true
            stats: root.prayerStats
        }

        Repeater {
            model: root.habitRows
            YearlyHabitRow {
                objectName: "yearlyRow_" + index
                Layout.fillWidth: true
                row: modelData
                year: root.data ? root.data.year : 0
            }
        }
    }
}
