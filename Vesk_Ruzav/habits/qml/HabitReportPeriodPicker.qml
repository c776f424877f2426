import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The segmented choice of the report period: Week, Month, Year in this order, the chosen one raised.
// A click writes the period through `chosen`, also when it is already the chosen one.
Item {
    id: root
    objectName: "habitReportPeriodPicker"

    // "week", "month" or "year".
    property string selected: "week"
    readonly property var periods: ["week", "month", "year"]
    signal chosen(string period)

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)

    // A period's title: its dotted key in the selected language, else the English word.
    function title(period) {
        const fallback = { week: "Week", month: "Month", year: "Year" }[period]
        const key = "report_period." + period
        const text = qsTrId(key)
        return text === key || text === "" ? fallback : text
    }

    implicitWidth: 220
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.dark ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.24) : Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.12)
    }

    Row {
        id: segments
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: root.periods
            Item {
                id: segment
                required property int index
                required property string modelData
                readonly property bool isSelected: root.selected === modelData
                objectName: "habitReportPeriod_" + modelData
                width: segments.width / root.periods.length
                height: segments.height

                // The separator between two segments that are not chosen.
                Rectangle {
                    visible: segment.index > 0 && !segment.isSelected
                             && root.selected !== root.periods[segment.index - 1]
                    anchors.verticalCenter: parent.verticalCenter
                    x: segment.LayoutMirroring.enabled ? parent.width - width : 0
                    width: 1
                    height: parent.height - 10
                    color: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.3)
                }
                Rectangle {
                    visible: segment.isSelected
                    anchors.fill: parent
                    radius: 7
                    color: root.dark ? Qt.rgba(99 / 255, 99 / 255, 102 / 255, 1) : "white"
                    border.width: root.dark ? 0 : 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.04)
                }
                Text {
                    objectName: "habitReportPeriodTitle_" + segment.modelData
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.title(segment.modelData)
                    font: Theme.appFont(13, segment.isSelected ? Font.DemiBold : Font.Medium)
                    color: root.colors.primaryLabel
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.chosen(segment.modelData)
                }
            }
        }
    }
}
