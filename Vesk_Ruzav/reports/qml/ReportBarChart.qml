import QtQuick
import VeskRuzav.UiKit

// The card of one report chart as the model lays it out: the chart area (dashed grid, vertical grid
// lines, gradient bars with the week's captions), the y-axis labels on its trailing side and the x-axis
// labels under it. Right to left, the whole chart reads from the right.
ReportSectionFrame {
    id: chart

    // {title, yLabels, grid, xLabels, bars} from CombinedReportModel.
    required property var chartData
    property color bottomColor
    property color topColor
    // The caption text of a bar from its caption value.
    property var captionText: function(caption) { return caption }

    readonly property real chartWidth: Math.max(0, width - 32 - yAxisWidth - 32)
    readonly property real chartHeight: 150
    readonly property real yAxisWidth: 35
    readonly property real xAxisHeight: 25
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property color secondary: chart.colors.secondaryLabel

    // The x of a thing `w` wide that stands at `x` from the leading edge of the chart area.
    function leadingX(x, w) { return mirrored ? chartWidth - x - w : x }

    title: chartData.title

    Item {
        width: parent.width
        height: chart.chartHeight + chart.xAxisHeight + 16 + 40

        Item {
            id: area
            objectName: "chartArea"
            x: chart.mirrored ? 16 + chart.yAxisWidth : 16
            y: 20
            width: chart.chartWidth
            height: chart.chartHeight
            clip: true

            Repeater {
                model: 3
                ReportDashedLine {
                    required property int index
                    y: index * (area.height - 1) / 2
                    width: area.width
                    height: 1
                    x2: area.width
                }
            }
            Repeater {
                model: chart.chartData.grid
                ReportDashedLine {
                    required property real modelData
                    x: chart.leadingX(modelData, 0)
                    width: 1
                    height: area.height
                    y2: area.height
                }
            }
            Repeater {
                objectName: "bars"
                model: chart.chartData.bars
                Item {
                    required property var modelData
                    x: chart.leadingX(modelData.x, modelData.width)
                    width: modelData.width
                    height: area.height

                    Rectangle {
                        objectName: "bar"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: parent.modelData.height
                        radius: Math.min(3, width / 2, height / 2)
                        gradient: Gradient {
                            GradientStop { position: 0; color: chart.topColor }
                            GradientStop { position: 1; color: chart.bottomColor }
                        }
                    }
                    Text {
                        objectName: "barCaption"
                        visible: parent.modelData.caption !== ""
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.modelData.captionTop
                        text: chart.captionText(parent.modelData.caption)
                        textFormat: Text.PlainText
                        font: Theme.appFont(11, Font.Medium)
                        color: chart.secondary
                    }
                }
            }
        }

        // The scale, maximum at the top and "0" at the bottom.
        Item {
            objectName: "yAxis"
            x: chart.mirrored ? 16 : 16 + chart.chartWidth
            y: 20
            width: chart.yAxisWidth
            height: chart.chartHeight
            Repeater {
                model: chart.chartData.yLabels
                Text {
                    required property int index
                    required property string modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: index === 0 ? parent.height - height : index === 1 ? (parent.height - height) / 2 : 0
                    text: modelData
                    textFormat: Text.PlainText
                    font: Theme.appFont(12, Font.Normal)
                    color: chart.secondary
                }
            }
        }

        Item {
            objectName: "xAxis"
            x: area.x
            y: 20 + chart.chartHeight + 8
            width: chart.chartWidth
            height: 20
            Repeater {
                model: chart.chartData.xLabels
                Text {
                    required property var modelData
                    x: chart.leadingX(modelData.centerX, 0) - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.localizable ? Theme.localeDigits(qsTrId(modelData.text)) : modelData.text
                    textFormat: Text.PlainText
                    font: Theme.appFont(12, Font.Normal)
                    color: chart.secondary
                }
            }
        }
    }
}
