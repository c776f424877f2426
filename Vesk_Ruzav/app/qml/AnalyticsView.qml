import QtQuick
import VeskRuzav.Reports as Reports

// The usage reports (under the shell's "Analytics" title).
Reports.AnalyticsView {
    objectName: "analyticsView"
    property string symbol: "chart.bar.fill"
    // Given by the shell's router.
    property var navigationController: null
}
