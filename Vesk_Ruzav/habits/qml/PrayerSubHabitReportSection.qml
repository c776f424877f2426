import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The prayer deeds of one report period on a card: how many of the period's completed prayers were
// prayed in the masjid, followed by the adhkar and followed by Ayatul Kursi, each as "count/total"
// (shown as they come, never clamped). Display only: no taps, no events.
GlassCard {
    id: root
    objectName: "prayerSubHabitReportSection"

    // The period's prayer figures: masjidCount, adhkarCount, ayatulKursiCount, totalPrayerCompletions.
    property var stats: null

    readonly property var colors: Theme.palette(root)
    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    readonly property int total: stats ? stats.totalPrayerCompletions : 0
    readonly property var items: [
        { key: "masjid", symbol: "building.columns", title: qsTrId("Prayed in\nthe Masjid"),
          color: tones.blue, count: stats ? stats.masjidCount : 0 },
        { key: "adhkar", symbol: "hands.and.sparkles", title: qsTrId("Prayed Adhkar\nafter Salah"),
          color: tones.green, count: stats ? stats.adhkarCount : 0 },
        { key: "ayatulKursi", symbol: "book.closed", title: qsTrId("Recited\nAyatul Kursi"),
          color: tones.orange, count: stats ? stats.ayatulKursiCount : 0 }
    ]

    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 0

        Repeater {
            model: root.items
            ColumnLayout {
                objectName: "prayerSubHabitReport_" + modelData.key
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignVCenter
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 8

                HabitReportSymbol {
                    Layout.alignment: Qt.AlignHCenter
                    name: modelData.symbol
                    pointSize: 16
                    color: root.colors.primaryLabel
                    opacity: 0.9
                }
                Text {
                    objectName: "prayerSubHabitReportTitle_" + modelData.key
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: modelData.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.appFont(13, Font.Medium)
                    color: root.colors.primaryLabel
                    opacity: 0.9
                }
                Text {
                    objectName: "prayerSubHabitReportFigure_" + modelData.key
                    Layout.alignment: Qt.AlignHCenter
                    textFormat: Text.PlainText
                    text: tones.fractionText(modelData.count, root.total)
                    font: Theme.appFont(20, Font.Bold)
                    color: modelData.color
                }
            }
        }
    }
}
