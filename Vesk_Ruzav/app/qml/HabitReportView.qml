import QtQuick

// The habit report.
ScreenPlaceholder {
    objectName: "habitReportView"
    symbol: "chart.bar"
}
