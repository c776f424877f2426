import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Habits

// One habit's month on the month page: its name, a small Monday-first calendar with the done days in
// the habit's colour (today outlined, the days after it dimmed), the completion percentage and the best
// streak; a perfect month has a coloured outline and the "PERFECT" badge over the bottom edge.
Item {
    id: root

    // The habit's month: info (name, sfSymbol, backgroundColor), completedDays, calendarCells,
    // completionPercentage, bestStreak, isPerfect.
    property var card: null
    // Today, "yyyy-MM-dd" ("" judges no day to be in the future).
    property string today: ""

    readonly property var dayHeaders: ["M", "T", "W", "T", "F", "S", "S"]
    readonly property var info: card && card.info ? card.info : ({})
    readonly property color habitColor: info.backgroundColor !== undefined ? info.backgroundColor : tones.orange
    readonly property var cells: card && card.calendarCells ? card.calendarCells : []
    readonly property var completedDays: card && card.completedDays ? card.completedDays : []
    readonly property bool isPerfect: card ? card.isPerfect === true : false

    readonly property var colors: Theme.palette(root)
    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    implicitWidth: surface.implicitWidth
    implicitHeight: surface.implicitHeight

    GlassCard {
        id: surface
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 32

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                HabitReportSymbol {
                    name: root.info.sfSymbol !== undefined ? root.info.sfSymbol : ""
                    pointSize: 12
                    weight: Font.Medium
                    color: root.habitColor
                }
                Text {
                    objectName: "monthlyCardName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.info.name !== undefined ? root.info.name : ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(11, Font.Medium)
                    color: root.colors.primaryLabel
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: root.dayHeaders
                    Text {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        textFormat: Text.PlainText
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.appFont(8, Font.DemiBold)
                        color: root.colors.secondaryLabel
                    }
                }
            }

            Grid {
                id: calendar
                objectName: "monthlyCalendar"
                Layout.fillWidth: true
                columns: 7
                spacing: 2
                // The side of a day square: seven columns share the width.
                readonly property real side: Math.max(0, (width - 6 * spacing) / 7)

                Repeater {
                    model: root.cells
                    Item {
                        id: cell
                        required property int index
                        required property var modelData
                        readonly property string key: tones.dayKey(modelData)
                        readonly property int day: key === "" ? 0 : parseInt(key.substring(8, 10), 10)
                        readonly property bool done: day > 0 && root.completedDays.indexOf(day) >= 0
                        readonly property bool future: tones.isFuture(key, root.today)
                        readonly property bool isToday: key !== "" && key === root.today

                        objectName: key === "" ? "monthlyBlank_" + index : "monthlyDay_" + day
                        width: calendar.side
                        height: calendar.side

                        Rectangle {
                            objectName: cell.key === "" ? "" : "monthlyDayFill_" + cell.day
                            visible: cell.key !== ""
                            anchors.centerIn: parent
                            width: Math.min(parent.width, parent.height)
                            height: width
                            radius: 4
                            color: !cell.future && cell.done ? Qt.rgba(root.habitColor.r, root.habitColor.g,
                                                                       root.habitColor.b, 0.6)
                                                             : tones.tertiaryFill
                            opacity: cell.future ? 0.4 : 1

                            Text {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: tones.numberText(cell.day)
                                font: Theme.appFont(8, Font.Bold)
                                color: cell.done ? root.colors.primaryLabel : root.colors.secondaryLabel
                            }
                        }
                        Rectangle {
                            objectName: cell.isToday ? "monthlyToday" : ""
                            visible: cell.isToday
                            anchors.centerIn: parent
                            width: Math.min(parent.width, parent.height)
                            height: width
                            radius: 4
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.appGreen
                        }
                    }
                }
            }

            RowLayout {
                spacing: 8
                RowLayout {
                    spacing: 3
                    HabitReportSymbol {
                        name: "arrow.clockwise.circle.fill"
                        pointSize: 14
                        weight: Font.Medium
                        color: tones.blue
                    }
                    Text {
                        objectName: "monthlyCardPercent"
                        textFormat: Text.PlainText
                        text: tones.percentText(root.card ? root.card.completionPercentage : 0)
                        font: Theme.appFont(10, Font.DemiBold)
                        color: root.colors.secondaryLabel
                    }
                }
                RowLayout {
                    spacing: 3
                    HabitReportSymbol {
                        name: "flame.fill"
                        pointSize: 9
                        weight: Font.Medium
                        color: tones.red
                    }
                    Text {
                        objectName: "monthlyCardStreak"
                        textFormat: Text.PlainText
                        text: tones.daysText(root.card ? root.card.bestStreak : 0)
                        font: Theme.appFont(10, Font.DemiBold)
                        color: root.colors.secondaryLabel
                    }
                }
            }
        }
    }

    // The perfect month's outline, and its badge straddling the bottom edge.
    Rectangle {
        objectName: "monthlyPerfectOutline"
        visible: root.isPerfect
        anchors.fill: parent
        radius: 26
        color: "transparent"
        border.width: 0.6
        border.color: root.habitColor
    }
    Rectangle {
        objectName: "monthlyPerfectBadge"
        visible: root.isPerfect
        anchors.horizontalCenter: parent.horizontalCenter
        // Aligned to the card's bottom, then 8 points lower.
        y: parent.height - height + 8
        width: badgeText.implicitWidth + 20
        height: badgeText.implicitHeight + 6
        radius: height / 2
        color: Theme.palette(root).appBackground
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(root.habitColor.r, root.habitColor.g, root.habitColor.b, 0.6)
        }
        Text {
            id: badgeText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: qsTrId("PERFECT")
            font: Theme.appFont(9, Font.Bold)
            color: root.colors.primaryLabel
        }
    }
}
