import QtQuick
import VeskRuzav.UiKit

// One day of the weekday strip: the weekday's initial over the day's number, the number on a green
// disc while the day is selected.
Item {
    id: root

    property string initial
    property string number
    property bool isSelected: false

    signal tapped()

    readonly property var colors: Theme.palette(root)

    implicitWidth: 36
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Text {
            objectName: "dayInitial"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.initial
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Medium)
            color: root.isSelected ? Theme.appGreen : root.colors.secondaryLabel
        }
        Rectangle {
            width: 36
            height: 36
            radius: 18
            color: root.isSelected ? Theme.appGreen : "transparent"
            Text {
                objectName: "dayNumber"
                anchors.centerIn: parent
                text: root.number
                textFormat: Text.PlainText
                font: Theme.appFont(16, root.isSelected ? Font.DemiBold : Font.Normal)
                color: root.isSelected ? "white" : root.colors.primaryLabel
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
