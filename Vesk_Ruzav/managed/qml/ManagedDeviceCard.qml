import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The header of a managed child phone (a ManagedDeviceCardModel): the device's symbol, its name and
// platform with the time of its last report, and its battery when the reading is recent. Nothing in it
// reacts to clicks.
GlassCard {
    id: root

    required property var card

    readonly property var colors: Theme.palette(root)

    function ageText(age) {
        return age.key === undefined ? "" : qsTrId(age.key).replace("%lld", Theme.count(age.count))
    }

    implicitHeight: row.implicitHeight + 28

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        SymbolCircle {
            name: root.card.symbol
            size: 44
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "cardName"
                Layout.fillWidth: true
                // Leading-aligned whatever the script of the name (mirrored right to left).
                horizontalAlignment: Text.AlignLeft
                text: root.card.deviceName !== "" ? root.card.deviceName : qsTrId("Unknown Device")
                textFormat: Text.PlainText
                font: Theme.appFont(16, Font.Bold)
                color: root.colors.primaryLabel
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "cardStatus"
                Layout.fillWidth: true
                // Leading-aligned whatever the script of the name (mirrored right to left).
                horizontalAlignment: Text.AlignLeft
                text: root.card.platformText
                      + (root.card.seen.key !== undefined
                         ? " · " + qsTrId("Seen ") + root.ageText(root.card.seen) : "")
                textFormat: Text.PlainText
                font: Theme.appFont(13, Font.Medium)
                color: root.colors.secondaryLabel
                elide: Text.ElideRight
            }
        }

        Item { Layout.minimumWidth: 8 }

        ColumnLayout {
            objectName: "cardBattery"
            visible: root.card.batteryLevel >= 0
            spacing: 2
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 6
                ManagedDeviceSymbol {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    name: root.card.batterySymbol
                    pointSize: 13
                    weight: Font.Bold
                    color: root.colors.secondaryLabel
                }
                Text {
                    objectName: "cardBatteryLevel"
                    text: root.card.batteryLevel + "%"
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: 13
                    font.bold: true
                    color: root.colors.secondaryLabel
                }
            }
            Text {
                objectName: "cardBatteryAge"
                visible: root.card.batteryAge.key !== undefined
                Layout.alignment: Qt.AlignRight
                text: root.ageText(root.card.batteryAge)
                textFormat: Text.PlainText
                font: Theme.appFont(11, Font.Medium)
                color: root.colors.secondaryLabel
            }
        }
    }
}
