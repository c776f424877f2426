import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One child device in the device row: the child's initial in a 60-point circle, ringed in green when the
// device is the selected one, over the child's name (green when selected). The whole chip is one button.
T.AbstractButton {
    id: root

    property string childUserName: ""
    property bool selected: false

    readonly property var colors: Theme.palette(root)

    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: Math.max(60, Math.min(name.implicitWidth, 120))
    implicitHeight: 60 + 8 + name.implicitHeight
    Accessible.name: root.childUserName

    contentItem: Item {
        Item {
            id: avatar
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60

            Rectangle {
                anchors.fill: parent
                radius: 30
                color: root.colors.cardBackground
            }
            Rectangle {
                objectName: "deviceChipRing"
                anchors.fill: parent
                radius: 30
                color: "transparent"
                border.width: 3
                border.color: root.selected ? Theme.appGreen : "transparent"
            }
            Text {
                objectName: "deviceChipInitial"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: DeviceDisplay.initial(root.childUserName)
                font: Theme.appFont(22, Font.DemiBold)
                color: root.colors.primaryLabel
            }
        }

        Text {
            id: name
            objectName: "deviceChipName"
            anchors.top: avatar.bottom
            anchors.topMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 120)
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.childUserName
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.appFont(13, Font.DemiBold)
            color: root.selected ? Theme.appGreen : root.colors.primaryLabel
        }
    }
}
