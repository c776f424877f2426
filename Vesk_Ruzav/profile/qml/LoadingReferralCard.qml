import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The referral card while nothing is known yet: the gift, two placeholder bars and a spinner.
GlassCard {
    id: root

    objectName: "loadingReferralCard"
    readonly property var colors: Theme.palette(root)
    readonly property color appGreen: AssetCatalog.colors(Theme.isDarkAt(root)).appGreen

    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 18
            color: Qt.rgba(root.appGreen.r, root.appGreen.g, root.appGreen.b, 0.6)
            ReferralSymbol { anchors.centerIn: parent; name: "gift.fill"; pointSize: 16; weight: Font.DemiBold; color: "white" }
        }
        ColumnLayout {
            spacing: 6
            Rectangle { Layout.preferredWidth: 110; Layout.preferredHeight: 10; radius: 4; color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g, root.colors.secondaryLabel.b, 0.2) }
            Rectangle { Layout.preferredWidth: 80; Layout.preferredHeight: 14; radius: 4; color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g, root.colors.secondaryLabel.b, 0.2) }
        }
        Item { Layout.fillWidth: true }
        ReferralSpinner { objectName: "loadingReferralSpinner" }
    }
}
