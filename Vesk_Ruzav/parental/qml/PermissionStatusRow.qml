import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One permission of a child device: its label, the "Required" badge when the service marks it required,
// its description (two lines at most), and the grant state's mark (green check, red minus, orange
// question mark) in a tinted circle.
Item {
    id: root

    // {type, label, description, isRequired, status, symbol, colorName} (DeviceDetailsViewModel).
    property var permission: ({})

    readonly property var colors: Theme.palette(root)
    readonly property color markColor: permission.colorName === "green" ? Theme.appGreen
                                     : permission.colorName === "red" ? "#FF3B30" : "#FF9500"
    // The system indigo of the appearance (lighter in dark, where the light one cannot be read).
    readonly property color indigo: Theme.isDarkAt(root) ? "#8E8CFF" : "#5856D6"

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 40

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                spacing: 6
                Text {
                    objectName: "permissionLabel"
                    textFormat: Text.PlainText
                    text: root.permission.label !== undefined ? root.permission.label : ""
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Rectangle {
                    objectName: "permissionRequiredBadge"
                    visible: root.permission.isRequired === true
                    implicitWidth: badgeText.implicitWidth + 12
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: Qt.rgba(root.indigo.r, root.indigo.g, root.indigo.b, 0.2)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: qsTrId("Required")
                        font: Theme.appFont(10, Font.Normal)
                        color: root.indigo
                    }
                }
            }
            Text {
                objectName: "permissionDescription"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: root.permission.description !== undefined ? root.permission.description : ""
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.appFont(13, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }

        Rectangle {
            objectName: "permissionMark"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            color: Qt.rgba(root.markColor.r, root.markColor.g, root.markColor.b, 0.15)
            ParentalSymbol {
                objectName: "permissionMarkSymbol"
                anchors.centerIn: parent
                width: 18
                height: 18
                name: root.permission.symbol !== undefined ? root.permission.symbol : ""
                pointSize: 16
                weight: Font.DemiBold
                color: root.markColor
            }
        }
    }
}
