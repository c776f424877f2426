import QtQuick
import VeskRuzav.Reports

// Screen time per hour of a day, or per day of a week or month, in the screen-time greens.
ReportBarChart {
    required property CombinedReportModel model

    chartData: model.screenTimeChart
    bottomColor: Qt.rgba(17 / 255, 153 / 255, 142 / 255, 1)
    topColor: Qt.rgba(56 / 255, 239 / 255, 125 / 255, 1)
}
