import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Reports

// Where the analytics screen puts its report: an indeterminate progress indicator until the first
// report of its lifetime is built, then the report drawn by `reportDelegate`, which is given the report
// as its `configuration`. The report is rebuilt at once when `period` or `date` changes (the previous
// one stays on screen meanwhile) and every minute while the view is visible.
Item {
    id: root
    objectName: "usageReportView"

    // "day", "week" or "month".
    property string period: "day"
    // The chosen day, or an instant inside the chosen week or month.
    property date date
    // Draws one report; its root item has a `configuration` property (a CombinedReportConfiguration).
    property Component reportDelegate: placeholder

    readonly property alias model: reportModel

    UsageReportModel {
        id: reportModel
        period: root.period
        date: root.date
        shown: root.visible
    }

    BusyIndicator {
        objectName: "usageReportProgress"
        anchors.centerIn: parent
        running: visible
        visible: !reportModel.hasReport
    }

    Loader {
        id: report
        objectName: "usageReportLoader"
        anchors.fill: parent
        active: reportModel.hasReport
        sourceComponent: root.reportDelegate
        onLoaded: item.configuration = Qt.binding(() => reportModel.configuration)
    }

    // Stands in until a report view is given: the span of the report on a card.
    Component {
        id: placeholder

        Rectangle {
            objectName: "usageReportPlaceholder"
            property var configuration
            readonly property var colors: Theme.palette(this)
            color: colors.cardBackground
            radius: 16

            Text {
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: parent.colors.primaryLabel
                font: Theme.appFont(15, Font.Medium)
                text: reportModel.dateRangeText
            }
        }
    }
}
