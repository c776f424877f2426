import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Reports

// One finished usage report as a scrolling column: the summary, screen time per hour or day, the
// most-used applications (when there are any) and pickups per hour or day.
Item {
    id: root

    // A CombinedReportConfiguration from the report host.
    property var configuration
    readonly property CombinedReportModel model: reportModel
    readonly property var colors: Theme.palette(root)

    CombinedReportModel {
        id: reportModel
        configuration: root.configuration
        // The card's width less both insets, the y axis and the chart's own insets.
        chartWidth: Math.max(0, column.width - 32 - 35 - 32)
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Flickable {
        id: flick
        objectName: "reportScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            y: 8
            width: flick.width
            spacing: 16

            SummarySection { objectName: "summarySection"; width: column.width; model: reportModel }
            ChartSection { objectName: "screenTimeChart"; width: column.width; model: reportModel }
            MostScreenTimeSection {
                objectName: "mostUsedSection"
                width: column.width
                visible: reportModel.hasApps
                model: reportModel
            }
            IntChartSection { objectName: "pickupsChart"; width: column.width; model: reportModel }
        }
    }
}
