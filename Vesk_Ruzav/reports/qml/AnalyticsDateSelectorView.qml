import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Reports

// The period control (Month, Week, Day; a drag across it picks each segment it enters) over the
// navigator of the chosen period: a title between back and forward buttons for months and weeks, the
// weekday strip for days. Every decision is the selector model's.
Column {
    id: root

    property AnalyticsDateSelectorModel selector: null

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    // The current and the last month or week by name in the selected language; any other by its dates.
    function shownTitle(title) {
        switch (title) {
        case "This Month": return qsTrId("This Month")
        case "Last Month": return qsTrId("Last Month")
        case "This Week": return qsTrId("This Week")
        case "Last Week": return qsTrId("Last Week")
        }
        return title
    }

    spacing: 16

    component CircleButton: Rectangle {
        id: button
        property string symbol
        property bool active: true
        signal pressed()
        width: 24
        height: 24
        radius: 12
        color: Theme.appGreen
        opacity: active ? 1.0 : 0.3
        // The symbol is chosen for the layout direction here, so it is not turned round again.
        SymbolImage {
            LayoutMirroring.enabled: false
            anchors.centerIn: parent
            width: 14
            height: 14
            name: button.symbol
            pointSize: 12
            weight: Font.Bold
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.active
            cursorShape: Qt.PointingHandCursor
            onClicked: button.pressed()
        }
    }

    component Navigator: RowLayout {
        id: navigator
        property string title
        property bool canGoForward: false
        signal back()
        signal forward()
        width: root.width
        CircleButton {
            objectName: "navigatorBack"
            Layout.leftMargin: 16
            symbol: navigator.LayoutMirroring.enabled ? "chevron.right" : "chevron.left"
            onPressed: navigator.back()
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "navigatorTitle"
            text: root.shownTitle(navigator.title)
            textFormat: Text.PlainText
            font: Theme.appFont(16, Font.Medium)
            color: root.primary
        }
        Item { Layout.fillWidth: true }
        CircleButton {
            objectName: "navigatorForward"
            Layout.rightMargin: 16
            symbol: navigator.LayoutMirroring.enabled ? "chevron.left" : "chevron.right"
            active: navigator.canGoForward
            onPressed: navigator.forward()
        }
    }

    // The segmented control.
    Item {
        id: control
        objectName: "periodControl"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 280
        height: segments.height + 8

        readonly property int count: root.selector ? root.selector.periods.length : 3
        readonly property real segmentWidth: (segments.width - (count - 1) * segments.spacing) / count
        readonly property int selectedIndex: root.selector ? root.selector.periods.indexOf(root.selector.period) : -1

        GlassCapsule { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
        }

        Rectangle {
            objectName: "periodPill"
            visible: control.selectedIndex >= 0
            y: 4
            height: segments.height
            width: control.segmentWidth
            radius: height / 2
            color: Theme.appGreen
            // In the segments' order, the leading one first.
            x: {
                const logical = 4 + control.selectedIndex * (control.segmentWidth + segments.spacing)
                return control.LayoutMirroring.enabled ? control.width - logical - width : logical
            }
            Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        }

        Row {
            id: segments
            x: 4
            y: 4
            width: 272
            spacing: 4
            Repeater {
                model: root.selector ? root.selector.periods : []
                Item {
                    objectName: "segment_" + modelData
                    width: control.segmentWidth
                    height: label.implicitHeight + 14
                    readonly property bool selected: root.selector.period === modelData
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: qsTrId(modelData)
                        textFormat: Text.PlainText
                        font: Theme.appFont(14, parent.selected ? Font.DemiBold : Font.Medium)
                        color: parent.selected ? "white" : root.primary
                    }
                }
            }
        }

        // A click picks its segment; a drag of 10 points or more picks each segment it enters.
        MouseArea {
            id: pointer
            objectName: "periodPointer"
            anchors.fill: segments
            cursorShape: Qt.PointingHandCursor
            property real startX: 0
            property bool dragging: false
            function leading(x) { return control.LayoutMirroring.enabled ? width - x : x }
            onPressed: mouse => { startX = mouse.x; dragging = false }
            onPositionChanged: mouse => {
                if (!dragging && Math.abs(mouse.x - startX) >= 10)
                    dragging = true
                if (dragging)
                    root.selector.dragMoved(leading(mouse.x))
            }
            onReleased: mouse => {
                if (dragging) {
                    root.selector.dragEnded()
                } else {
                    const index = Math.max(0, Math.min(control.count - 1,
                                           Math.floor(leading(mouse.x) / (width / control.count))))
                    root.selector.select(root.selector.periods[index])
                }
                dragging = false
            }
            onCanceled: { if (dragging) root.selector.dragEnded(); dragging = false }
        }
    }

    Loader {
        id: navigatorLoader
        objectName: "navigator"
        width: root.width
        sourceComponent: !root.selector ? null
                         : root.selector.period === "Month" ? monthNavigator
                         : root.selector.period === "Week" ? weekNavigator : dayNavigator
    }

    Component {
        id: monthNavigator
        Navigator {
            objectName: "monthNavigator"
            title: root.selector.monthTitle
            canGoForward: root.selector.canGoForwardMonth
            onBack: root.selector.stepMonth(-1)
            onForward: root.selector.stepMonth(1)
        }
    }
    Component {
        id: weekNavigator
        Navigator {
            objectName: "weekNavigator"
            title: root.selector.weekTitle
            canGoForward: root.selector.canGoForwardWeek
            onBack: root.selector.stepWeek(-1)
            onForward: root.selector.stepWeek(1)
        }
    }
    Component {
        id: dayNavigator
        AnalyticsWeekdayRowView {
            objectName: "weekdayStrip"
            width: root.width
            height: 60
            selector: root.selector
        }
    }
}
