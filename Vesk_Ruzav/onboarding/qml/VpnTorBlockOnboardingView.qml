import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The VPN and Tor step: why VPNs, proxies and Tor undo the filtering, and a choice between blocking them
// (chosen until changed) and allowing them. "Continue" stores the choice once and reports `completed()`.
Rectangle {
    id: root
    objectName: "vpnTorBlockOnboardingView"

    signal completed()

    readonly property alias model: model
    readonly property var colors: Theme.palette(root)
    color: colors.appBackground

    VpnTorBlockModel {
        id: model
        onCompleted: root.completed()
    }

    component ChoiceCard: GlassCard {
        id: card
        property string title
        property bool selected
        signal chosen()
        readonly property var tones: Theme.palette(card)
        width: parent ? parent.width : 0
        height: 56
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: mark.left
            anchors.rightMargin: 12
            elide: Text.ElideRight
            text: qsTrId(card.title)
            font: Theme.appFont(15, Font.Bold)
            color: card.selected ? card.tones.primaryLabel
                                 : Qt.rgba(card.tones.primaryLabel.r, card.tones.primaryLabel.g, card.tones.primaryLabel.b, 0.6)
        }
        Rectangle {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 20
            width: 22; height: 22; radius: 11
            color: card.selected ? Theme.appGreen : "transparent"
            border.width: card.selected ? 0 : 1.5
            border.color: Qt.rgba(card.tones.primaryLabel.r, card.tones.primaryLabel.g, card.tones.primaryLabel.b, 0.3)
            SymbolImage {
                anchors.centerIn: parent
                visible: card.selected
                name: "checkmark"
                pointSize: 11
                weight: Font.Bold
                color: "white"
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.chosen()
        }
    }

    Flickable {
        id: scroll
        anchors.top: parent.top
        anchors.bottom: footer.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 650)
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 20
            y: 16
            width: scroll.width - 40
            spacing: 16

            Column {
                width: parent.width
                spacing: 8
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: Theme.availableSymbolName("network.badge.shield.half.filled", ["nosign"])
                    pointSize: 36
                    weight: Font.DemiBold
                    color: Theme.appGreen
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("Block VPNs, proxies and Tor?")
                    font: Theme.appFont(26, Font.Black)
                    color: root.colors.primaryLabel
                }
            }

            GlassCard {
                objectName: "vpnInformationCard"
                width: parent.width
                height: info.implicitHeight + 40
                Column {
                    id: info
                    x: 20; y: 20
                    width: parent.width - 40
                    spacing: 10
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTrId("Keep VPN & Proxy blocked")
                        font: Theme.appFont(20, Font.Bold)
                        color: root.colors.primaryLabel
                    }
                    Repeater {
                        model: [qsTrId("VPNs, proxies and Tor can carry traffic outside VeskRuzav's filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running."),
                                qsTrId("This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.")]
                        Text {
                            required property string modelData
                            width: info.width
                            wrapMode: Text.Wrap
                            text: modelData
                            font: Theme.appFont(13, Font.Medium)
                            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                        }
                    }
                }
            }

            ChoiceCard {
                objectName: "blockChoice"
                title: "Block VPN & Proxy (recommended)"
                selected: model.blocks
                onChosen: model.blocks = true
            }
            ChoiceCard {
                objectName: "allowChoice"
                title: "Allow VPN & Proxy"
                selected: !model.blocks
                onChosen: model.blocks = false
            }
        }
    }

    BottomPaddingWhenNoSafeArea {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        padding: 16
        height: implicitHeight + 8
        MainCTAButton {
            objectName: "vpnContinueButton"
            anchors.top: parent.top
            anchors.topMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, implicitWidth)
            padding: 20
            title: "Continue"
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            onAction: model.continueTapped()
        }
    }
}
