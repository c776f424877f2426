import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Reports

// The report's summary: its dates, the headline duration (the day's total, or the daily average of a
// week or month) and the figures under it.
ReportSectionFrame {
    id: section

    required property CombinedReportModel model
    readonly property var summary: section.model.summary

    title: "Summary"

    Item {
        width: parent.width
        height: layout.implicitHeight + 40

        ColumnLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12

            Text {
                objectName: "dateLine"
                Layout.fillWidth: true
                text: section.summary.dateLine
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(14, Font.Medium)
                color: section.colors.secondaryLabel
            }
            Text {
                objectName: "headline"
                Layout.fillWidth: true
                text: section.summary.headline
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(36, Font.Bold)
                color: section.colors.primaryLabel
            }
            Text {
                objectName: "headlineCaption"
                Layout.fillWidth: true
                text: qsTrId(section.summary.caption)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(14, Font.Medium)
                color: section.colors.secondaryLabel
            }
            // The figures stand 8 points further down.
            RowLayout {
                objectName: "stats"
                Layout.topMargin: 8
                Layout.alignment: Qt.AlignLeft
                spacing: 24
                Repeater {
                    model: section.summary.stats
                    StatView {
                        required property var modelData
                        Layout.alignment: Qt.AlignVCenter
                        value: modelData.value
                        label: modelData.label
                    }
                }
            }
        }
    }
}
