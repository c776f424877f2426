import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Reports

// The day navigator: the last 15 days in a horizontally scrolling row, today at the trailing end, the
// selected day kept in the middle. A day outside the row is moved into it when the row appears.
ListView {
    id: root

    property AnalyticsDateSelectorModel selector: null

    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 16
    rightMargin: 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    implicitHeight: 60
    model: selector ? selector.days : []
    currentIndex: selector ? selector.selectedDayIndex : -1
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: width / 2 - 18
    preferredHighlightEnd: width / 2 + 18
    highlightMoveDuration: 250
    highlightFollowsCurrentItem: true

    delegate: DateDayView {
        objectName: "day_" + index
        initial: modelData.initial
        number: modelData.number
        isSelected: modelData.selected
        height: root.height
        onTapped: root.selector.pickDay(index)
    }

    Component.onCompleted: {
        if (selector)
            selector.stripAppeared()
        centreTimer.start()
    }

    // The selected day comes to the middle a moment after the row appears.
    Timer {
        id: centreTimer
        interval: 100
        onTriggered: if (root.currentIndex >= 0) root.positionViewAtIndex(root.currentIndex, ListView.Center)
    }
}
