import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The month strip at the top of the tracker: the selected day's month with its number of days, and a
// row of the month's days (always the 1st on the left), each with its weekday, its number and a ring for
// the share of habits done that day. The selected day is a green disc, today a green bold number; later
// days are dimmed and take no clicks. The row scrolls the selected day to its leading edge when it
// appears and whenever the selection changes.
//
//     HabitCalendarStrip {
//         selectedDay: viewModel.selectedDay; today: viewModel.today
//         progressForDate: day => viewModel.progressForDate(day)
//         onDateSelected: day => ...
//     }
Item {
    id: root

    // "yyyy-MM-dd" texts: the selected day (it picks the month) and today in the clock's zone.
    property string selectedDay
    property string today
    // The share (0...1) of habits done on a "yyyy-MM-dd" day.
    property var progressForDate: null
    // Changed by the owner whenever the shares change, so that the rings read them again.
    property int progressRevision: 0
    // Where the day taps are recorded (an object with recordEvent(name, properties)), when given.
    property var recorder: null

    signal dateSelected(string day)

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var locale: Qt.locale(LanguageManager.languageCode)

    readonly property var selectedParts: parseDay(selectedDay)
    readonly property int daysInMonth: selectedParts ? new Date(Date.UTC(selectedParts.year, selectedParts.month, 0)).getUTCDate() : 0
    // The month's cells: "" for each weekday before the 1st (Monday first), then each day's text.
    readonly property var cells: {
        if (!selectedParts)
            return []
        const first = new Date(Date.UTC(selectedParts.year, selectedParts.month - 1, 1))
        const leading = (first.getUTCDay() + 6) % 7
        const list = []
        for (let i = 0; i < leading; ++i)
            list.push("")
        for (let d = 1; d <= daysInMonth; ++d)
            list.push(dayText(selectedParts.year, selectedParts.month, d))
        return list
    }
    readonly property string monthTitle: selectedParts
        ? new Date(selectedParts.year, selectedParts.month - 1, 1).toLocaleDateString(locale, "MMMM yyyy") : ""
    readonly property string daysCountText: {
        const key = "calendar.days_count"
        const format = qsTrId(key)
        if (format === key || format === "")
            return daysInMonth + " days"
        return format.replace(/%lld|%d/, () => Theme.count(daysInMonth))
    }
    // The weekdays' short names in the application's language, upper-cased, Monday first.
    readonly property var mondayFirstWeekdaySymbols: {
        const names = []
        for (let i = 1; i <= 7; ++i)
            names.push(locale.dayName(i % 7, Locale.ShortFormat).toUpperCase())
        return names
    }

    function parseDay(text) {
        const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text)
        return match ? { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]) } : null
    }
    function dayText(year, month, day) {
        return String(year).padStart(4, "0") + "-" + String(month).padStart(2, "0") + "-" + String(day).padStart(2, "0")
    }

    // The ring's colour for a share: green from three quarters, blue from half, amber from a quarter,
    // red below.
    function progressRingColor(progress, dark) {
        if (progress >= 0.75)
            return dark ? "#1A804D" : "#29B373"
        if (progress >= 0.5)
            return dark ? "#2659B3" : "#338CF2"
        if (progress >= 0.25)
            return dark ? "#D99A2E" : "#FFC73F"
        return dark ? "#BF2E2E" : "#FF5252"
    }

    function progressOf(day) {
        root.progressRevision // read again when the shares change
        return typeof root.progressForDate === "function" ? Number(root.progressForDate(day)) || 0 : 0
    }

    function tap(day) {
        // Later days take no clicks; "yyyy-MM-dd" texts compare as the days do.
        if (day === "" || (root.today !== "" && day > root.today))
            return
        if (root.recorder && typeof root.recorder.recordEvent === "function")
            root.recorder.recordEvent("habit_calendar_day_tapped", { "date": day })
        root.dateSelected(day)
    }

    // Brings the selected day's cell to the leading (left) edge, as far as the row can scroll.
    function scrollToSelected(animated) {
        const index = root.cells.indexOf(root.selectedDay)
        if (index < 0 || strip.width <= 0)
            return
        const cell = dayRow.children[index]
        if (!cell)
            return
        const target = Math.max(0, Math.min(cell.x + dayRow.x, strip.contentWidth - strip.width))
        scrollAnimation.stop()
        if (animated) {
            scrollAnimation.to = target
            scrollAnimation.start()
        } else {
            strip.contentX = target
        }
    }

    objectName: "habitCalendarStrip"
    implicitWidth: 400
    implicitHeight: column.implicitHeight

    onSelectedDayChanged: Qt.callLater(root.scrollToSelected, true)
    Component.onCompleted: Qt.callLater(root.scrollToSelected, true)
    onWidthChanged: Qt.callLater(root.scrollToSelected, false)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20

            Text {
                objectName: "habitCalendarMonthTitle"
                textFormat: Text.PlainText
                text: root.monthTitle
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "habitCalendarDaysCount"
                textFormat: Text.PlainText
                text: root.daysCountText
                font: Theme.appFont(12)
                color: root.colors.primaryLabel
                opacity: 0.6
            }
        }

        Flickable {
            id: strip
            objectName: "habitCalendarDays"
            Layout.fillWidth: true
            implicitHeight: dayRow.implicitHeight
            contentWidth: dayRow.implicitWidth + 32
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // The days always run left to right, whatever the language's direction.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            NumberAnimation {
                id: scrollAnimation
                target: strip
                property: "contentX"
                duration: 300
                easing.type: Easing.InOutQuad
            }

            Row {
                id: dayRow
                x: 16
                spacing: 16

                Repeater {
                    model: root.cells

                    Item {
                        id: cell
                        required property string modelData
                        required property int index
                        readonly property bool isDay: modelData !== ""
                        readonly property bool selected: isDay && modelData === root.selectedDay
                        readonly property bool isToday: isDay && modelData === root.today
                        readonly property bool future: isDay && root.today !== "" && modelData > root.today
                        readonly property real progress: isDay ? root.progressOf(modelData) : 0
                        readonly property int dayNumber: isDay ? Number(modelData.substring(8)) : 0

                        objectName: isDay ? "habitDay_" + modelData : "habitDayPlaceholder_" + index
                        implicitWidth: 36
                        implicitHeight: dayColumn.implicitHeight
                        width: 36
                        height: implicitHeight
                        opacity: future ? 0.6 : 1

                        Column {
                            id: dayColumn
                            width: 36
                            spacing: cell.isDay ? 8 : 4

                            Text {
                                objectName: cell.isDay ? "habitDayWeekday_" + cell.modelData : ""
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: weekdayMetrics.height
                                textFormat: Text.PlainText
                                text: {
                                    if (!cell.isDay)
                                        return ""
                                    const p = root.parseDay(cell.modelData)
                                    const weekday = new Date(Date.UTC(p.year, p.month - 1, p.day)).getUTCDay()
                                    return root.mondayFirstWeekdaySymbols[(weekday + 6) % 7]
                                }
                                font: Theme.appFont(12, Font.Medium)
                                color: root.colors.primaryLabel
                                opacity: 0.6
                            }

                            Item {
                                width: 36
                                height: 36

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 18
                                    color: cell.selected ? Theme.appGreen : "transparent"
                                }
                                HabitProgressRing {
                                    objectName: cell.isDay ? "habitDayRing_" + cell.modelData : ""
                                    anchors.fill: parent
                                    visible: cell.isDay && !cell.selected && cell.progress > 0
                                    progress: cell.progress
                                    color: root.progressRingColor(cell.progress, root.dark)
                                }
                                Text {
                                    objectName: cell.isDay ? "habitDayNumber_" + cell.modelData : ""
                                    anchors.centerIn: parent
                                    visible: cell.isDay
                                    textFormat: Text.PlainText
                                    text: cell.isDay ? qsTrId("%lld").replace("%lld", Theme.count(cell.dayNumber)) : ""
                                    font: Theme.appFont(13, cell.isToday ? Font.Bold : Font.Medium)
                                    color: cell.selected ? "white" : cell.isToday ? Theme.appGreen : root.colors.primaryLabel
                                }
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            enabled: cell.isDay
                            onClicked: root.tap(cell.modelData)
                        }
                    }
                }
            }
        }
    }

    TextMetrics {
        id: weekdayMetrics
        font: Theme.appFont(12, Font.Medium)
        text: "MON"
    }
}
