import QtQuick

// The usage reports (under the shell's "Analytics" title).
ScreenPlaceholder {
    objectName: "analyticsView"
    symbol: "chart.bar.fill"
}
