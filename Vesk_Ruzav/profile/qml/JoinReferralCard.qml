import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The referral card for an account without a record: the invitation to join, and "Join now".
GlassCard {
    id: root

    objectName: "joinReferralCard"
    readonly property var colors: Theme.palette(root)
    readonly property var assets: AssetCatalog.colors(Theme.isDarkAt(root))

    signal join()

    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: 14
                color: Qt.rgba(root.assets.appGreen.r, root.assets.appGreen.g, root.assets.appGreen.b, 0.12)
                ReferralSymbol { anchors.centerIn: parent; name: "person.fill.badge.plus"; pointSize: 20; weight: Font.DemiBold; color: root.assets.appGreen }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: qsTrId("REFER & EARN")
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.8
                    color: root.assets.appGreen
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Join the Referral Program")
                    font: Theme.appFont(20, Font.Bold)
                    color: root.colors.primaryLabel
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Earn rewards every time someone buys premium with your link")
                    font: Theme.appFont(14, Font.Medium)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                    wrapMode: Text.Wrap
                }
            }
        }

        T.AbstractButton {
            objectName: "joinReferralButton"
            Layout.fillWidth: true
            implicitHeight: label.implicitHeight + 28
            onClicked: root.join()
            background: Rectangle {
                radius: 26
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.assets.greenGradientStart }
                    GradientStop { position: 1; color: root.assets.greenGradientEnd }
                }
            }
            contentItem: Text {
                id: label
                text: qsTrId("Join now")
                font: Theme.appFont(16, Font.Bold)
                color: root.colors.accentForeground
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
