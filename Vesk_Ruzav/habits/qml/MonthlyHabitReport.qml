import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The month page of the habit report: the prayer deeds when the month has prayer figures, over two
// columns of habit cards (MonthlyHabitCard), row by row. It draws the month's report as it is given:
// no state, no buttons, no events.
T.Pane {
    id: root
    objectName: "monthlyHabitReport"

    // The month's report (habitCards, prayerSubHabitStats); null draws an empty month.
    property var data: null
    // Today, "yyyy-MM-dd" ("" judges no day to be in the future).
    property string today: ""

    readonly property var habitCards: data && data.habitCards ? data.habitCards : []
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

        GridLayout {
            objectName: "monthlyCards"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 12

            Repeater {
                model: root.habitCards
                MonthlyHabitCard {
                    objectName: "monthlyCard_" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumWidth: 10
                    Layout.alignment: Qt.AlignTop
                    card: modelData
                    today: root.today
                }
            }
        }
    }
}
