import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The card of the selected child device: the child's initial in a circle, the child's name over the
// phone symbol and the device's name ("Unknown Device" when it has none), and a chevron. The symbol is
// the phone whatever the device's type. A tap anywhere on the card emits clicked (the screen opens the
// device's details).
GlassCard {
    id: root

    // The device map: {childUserName, deviceName, ...}.
    property var device: ({})
    signal clicked()

    readonly property var colors: Theme.palette(root)
    readonly property color tertiaryFill: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    readonly property string childUserName: device && device.childUserName ? String(device.childUserName) : ""
    readonly property string deviceName: device && device.deviceName ? String(device.deviceName) : ""

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 24
            color: root.tertiaryFill
            Text {
                objectName: "deviceCardInitial"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: DeviceDisplay.initial(root.childUserName)
                font: Theme.appFont(17, Font.DemiBold)
                color: root.colors.primaryLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "deviceCardName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: root.childUserName
                elide: Text.ElideRight
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                ParentalSymbol {
                    objectName: "deviceCardSymbol"
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    name: "iphone"
                    pointSize: 13
                    weight: Font.Medium
                    color: root.colors.secondaryLabel
                }
                Text {
                    objectName: "deviceCardDeviceName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: root.deviceName.length > 0 ? root.deviceName : qsTrId("Unknown Device")
                    elide: Text.ElideRight
                    font: Theme.appFont(13, Font.Medium)
                    color: root.colors.secondaryLabel
                }
            }
        }

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            ParentalSymbol {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "chevron.forward"
                pointSize: 14
                weight: Font.Medium
                color: root.colors.secondaryLabel
            }
        }
    }

    TapHandler {
        onTapped: root.clicked()
    }
}
