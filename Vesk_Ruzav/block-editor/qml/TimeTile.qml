import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// A time-of-day tile: a heading, an hour field and a minute field and, where the user's locale writes
// a 12-hour clock, an AM/PM switch. Only the hour and minute of `date` change; its day stays (a time
// the day skips becomes the first time after the gap). Hours and minutes are read in the editor's
// time zone (EditorControls).
//
//     TimeTile {
//         title: "Starts"                                     // a text key
//         date: editor.start
//         onDateEdited: (date) => editor.start = date
//     }
Rectangle {
    id: root

    property string title
    property date date: new Date()

    signal dateEdited(date date)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    // Decided afresh with the language (the tile is rebuilt when it changes).
    readonly property bool twentyFourHour: EditorControls.uses24HourClock()
    readonly property int hour: EditorControls.hourOf(date)
    readonly property int minute: EditorControls.minuteOf(date)

    color: colors.appBackground
    radius: 16
    // Fixed, so that tiles side by side share a row evenly.
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTrId(root.title)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 4

        Text {
            text: qsTrId(root.title)
            font: Theme.appFont(13, Font.DemiBold)
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
        }

        RowLayout {
            width: parent.width
            spacing: 8

            // Hours before minutes in either direction.
            Row {
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                spacing: 0

                UnitField {
                    objectName: "timeTileHour"
                    value: root.twentyFourHour ? root.hour : (root.hour % 12 === 0 ? 12 : root.hour % 12)
                    limit: root.twentyFourHour ? 23 : 12
                    label: qsTrId("hours")
                    size: 32
                    fieldWidth: 44
                    pad: root.twentyFourHour
                    align: Text.AlignRight
                    onValueEdited: (v) => root.dateEdited(root.twentyFourHour
                                                          ? EditorControls.settingTime(root.date, v, -1)
                                                          : EditorControls.settingTwelveHour(root.date, v))
                }
                Text {
                    text: ":"
                    font: Theme.appFont(32, Font.Bold)
                    color: root.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                UnitField {
                    objectName: "timeTileMinute"
                    value: root.minute
                    limit: 59
                    label: qsTrId("minutes")
                    size: 32
                    fieldWidth: 44
                    pad: true
                    align: Text.AlignLeft
                    onValueEdited: (v) => root.dateEdited(EditorControls.settingTime(root.date, -1, v))
                }
            }

            Item { Layout.fillWidth: true }

            Rectangle {
                objectName: "timeTileHalfDay"
                visible: !root.twentyFourHour
                implicitWidth: halves.implicitWidth + 6
                implicitHeight: halves.implicitHeight + 6
                radius: 10
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)

                Row {
                    id: halves
                    anchors.centerIn: parent
                    spacing: 2

                    Repeater {
                        model: [
                            { symbol: EditorControls.amSymbol(), afternoon: false },
                            { symbol: EditorControls.pmSymbol(), afternoon: true }
                        ]

                        T.AbstractButton {
                            id: half
                            objectName: modelData.afternoon ? "timeTilePM" : "timeTileAM"
                            readonly property bool selected: (root.hour >= 12) === modelData.afternoon
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 6
                            bottomPadding: 6
                            implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                            implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                            Accessible.name: modelData.symbol
                            Accessible.checkable: true
                            Accessible.checked: selected
                            onClicked: {
                                if (!selected)
                                    root.dateEdited(EditorControls.togglingHalfDay(root.date))
                            }

                            background: Rectangle {
                                radius: 8
                                color: half.selected ? root.colors.cardBackground : "transparent"
                            }
                            contentItem: Text {
                                text: modelData.symbol
                                font: Theme.appFont(13, Font.DemiBold)
                                color: half.selected ? root.primary
                                                     : Qt.rgba(root.primary.r, root.primary.g, root.primary.b,
                                                               root.primary.a * 0.6)
                            }
                        }
                    }
                }
            }
        }
    }
}
