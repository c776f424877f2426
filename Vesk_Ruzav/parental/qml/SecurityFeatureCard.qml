import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One strict protection of the security tab: its symbol in red, title and description, and the
// switch, which reports each flip through `toggled`.
Item {
    id: root

    // {featureId, title, description, iconName}
    property var feature: ({})
    property bool isEnabled: false

    signal toggled(bool on)

    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    objectName: "securityCard_" + (feature.featureId || "")
    implicitHeight: row.implicitHeight + 32

    GlassCard { anchors.fill: parent }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        ProtectionSymbol {
            name: root.feature.iconName || ""
            pointSize: 22
            weight: Font.Medium
            color: tint.red
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: qsTrId(root.feature.title || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: qsTrId(root.feature.description || "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.appFont(14, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }
        ProtectionSwitch {
            objectName: "securitySwitch_" + (root.feature.featureId || "")
            accessibleName: qsTrId(root.feature.title || "")
            isEnabled: root.isEnabled
            onToggledTo: (on) => root.toggled(on)
        }
    }
}
