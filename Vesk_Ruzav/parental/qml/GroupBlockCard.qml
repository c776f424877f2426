import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The group block of social applications: symbol, title, subtitle (green while the switch shows on)
// and switch; while on, the strip of the social applications found on the child's device.
Item {
    id: root

    property string title
    property string subtitle
    property string iconName
    property color iconColor: "red"
    property bool isEnabled: false
    // [{packageName, appName, isSystemApp}]
    property var installedApps: []

    signal toggled(bool on)

    readonly property bool localEnabled: toggle.localEnabled
    readonly property var colors: Theme.palette(root)

    objectName: "groupBlockCard"
    implicitHeight: column.implicitHeight + 32

    GlassCard { anchors.fill: parent }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ProtectionSymbol {
                name: root.iconName
                pointSize: 20
                color: root.iconColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "groupBlockSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.appFont(14, Font.Normal)
                    color: root.localEnabled ? Theme.appGreen : root.colors.secondaryLabel
                }
            }
            ProtectionSwitch {
                id: toggle
                objectName: "groupBlockSwitch"
                accessibleName: root.title
                isEnabled: root.isEnabled
                onToggledTo: (on) => root.toggled(on)
            }
        }

        ColumnLayout {
            objectName: "groupBlockStrip"
            visible: root.localEnabled && root.installedApps.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            Text {
                text: qsTrId("Blocked Apps")
                font: Theme.appFont(12, Font.Medium)
                color: root.colors.primaryLabel
            }
            Flickable {
                Layout.fillWidth: true
                implicitHeight: strip.implicitHeight
                contentWidth: strip.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: strip
                    spacing: 12
                    Repeater {
                        model: root.installedApps
                        delegate: BlockedAppIcon {
                            required property var modelData
                            app: modelData
                        }
                    }
                }
            }
        }
    }
}
