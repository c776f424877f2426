import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One feature of a social platform with its switch: the feature's symbol in red, its title, and the
// switch, which reports each flip through `toggled`.
//
//     FeatureToggleRow { feature: { featureId, title, symbol }; isEnabled: ...; onToggled: (on) => ... }
Item {
    id: root

    property var feature: ({})
    property bool isEnabled: false

    signal toggled(bool on)

    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    objectName: "featureRow_" + (feature.featureId || "")
    implicitHeight: row.implicitHeight + 32
    implicitWidth: row.implicitWidth + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        ProtectionSymbol {
            objectName: "featureRowSymbol"
            name: root.feature.symbol || ""
            pointSize: 20
            color: tint.red
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: qsTrId(root.feature.title || "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.appFont(14, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        ProtectionSwitch {
            objectName: "featureSwitch_" + (root.feature.featureId || "")
            accessibleName: qsTrId(root.feature.title || "")
            isEnabled: root.isEnabled
            onToggledTo: (on) => root.toggled(on)
        }
    }
}
