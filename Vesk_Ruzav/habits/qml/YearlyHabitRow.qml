import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Habits

// One habit's year on a card: its name with the completion percentage and the best streak, over the
// year's heat map.
GlassCard {
    id: root

    // The habit's year: info (name, sfSymbol, backgroundColor), completionPercentage, bestStreak,
    // heatmapWeeks.
    property var row: null
    property int year: 0

    readonly property var info: row && row.info ? row.info : ({})
    readonly property color habitColor: info.backgroundColor !== undefined ? info.backgroundColor : tones.orange

    readonly property var colors: Theme.palette(root)
    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                HabitReportSymbol {
                    name: root.info.sfSymbol !== undefined ? root.info.sfSymbol : ""
                    pointSize: 14
                    weight: Font.Medium
                    color: root.habitColor
                }
                Text {
                    objectName: "yearlyRowName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.info.name !== undefined ? root.info.name : ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(14, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
            }
            RowLayout {
                spacing: 12
                RowLayout {
                    spacing: 3
                    HabitReportSymbol {
                        name: "arrow.clockwise.circle.fill"
                        pointSize: 14
                        weight: Font.Medium
                        color: tones.blue
                    }
                    Text {
                        objectName: "yearlyRowPercent"
                        textFormat: Text.PlainText
                        text: tones.percentText(root.row ? root.row.completionPercentage : 0)
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.colors.secondaryLabel
                    }
                }
                RowLayout {
                    spacing: 3
                    HabitReportSymbol {
                        name: "flame.fill"
                        pointSize: 11
                        weight: Font.Medium
                        color: tones.red
                    }
                    Text {
                        objectName: "yearlyRowStreak"
                        textFormat: Text.PlainText
                        text: tones.daysText(root.row ? root.row.bestStreak : 0)
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.colors.secondaryLabel
                    }
                }
            }
        }

        HabitHeatmapGrid {
            objectName: "yearlyHeatmap"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.maximumWidth: implicitWidth
            heatmapWeeks: root.row && root.row.heatmapWeeks ? root.row.heatmapWeeks : []
            color: root.habitColor
            year: root.year
        }
    }
}
