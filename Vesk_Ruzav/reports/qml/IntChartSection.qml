import QtQuick
import VeskRuzav.Reports

// Pickups per hour of a day, or per day of a week or month; the week's captions are the counts.
ReportBarChart {
    required property CombinedReportModel model

    chartData: model.pickupsChart
    bottomColor: Qt.rgba(33 / 255, 147 / 255, 176 / 255, 1)
    topColor: Qt.rgba(109 / 255, 213 / 255, 237 / 255, 1)
    captionText: function(caption) { return qsTrId("%lld").replace("%lld", caption) }
}
