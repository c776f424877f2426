import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Websites
import VeskRuzav.Parental

// The "Websites" tab of the selected child device: the site blocker's card with its switch and the
// number of blocked websites; while it is on, the card that adds a website (the host the typed text
// stands for, refused with an alert when it is listed already) and the list of blocked websites with
// their remove buttons. Every change goes to the device editor.
//
// Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    id: root
    objectName: "CustomSiteTabView"

    property var viewModel: null
    // The text in the domain field; view state only.
    property string newUrl: ""

    readonly property string featureId: "custom_site_blocking"
    readonly property var blockedUrls: viewModel !== null ? viewModel.blockedUrls : []
    readonly property bool featureOn: viewModel !== null && viewModel.featureStates[featureId] === true
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    // The domain field's add action: the typed text's host goes to the editor and the field empties;
    // a host the list holds already raises the alert and keeps the text.
    function addUrl() {
        if (viewModel === null)
            return
        const site = ParentalTabText.checkNewSite(newUrl, blockedUrls)
        if (site.errorKey !== "") {
            addUrlError.message = qsTrId(site.errorKey)
            addUrlError.open()
            return
        }
        if (site.domain === "")
            return
        newUrl = ""
        viewModel.requestAddBlockedUrl(site.domain)
    }

    implicitHeight: column.implicitHeight

    component CardBox: Item {
        default property alias content: box.data
        implicitHeight: box.implicitHeight + 32
        GlassCard { anchors.fill: parent }
        ColumnLayout {
            id: box
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 12
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        CardBox {
            objectName: "siteFeatureCard"
            Layout.fillWidth: true

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ProtectionSymbol {
                    name: "globe.badge.chevron.backward"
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
                        text: qsTrId("Block Custom Sites")
                        elide: Text.ElideRight
                        font: Theme.appFont(16, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                    Text {
                        objectName: "siteCountLine"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: qsTrId("%lld URLs blocked").replace("%lld", Theme.count(root.blockedUrls.length))
                        elide: Text.ElideRight
                        font: Theme.appFont(14, Font.Normal)
                        color: root.colors.secondaryLabel
                    }
                }
                ProtectionSwitch {
                    objectName: "siteSwitch"
                    accessibleName: qsTrId("Block Custom Sites")
                    isEnabled: root.featureOn
                    onToggledTo: (on) => {
                        if (root.viewModel !== null)
                            root.viewModel.requestToggleFeature(root.featureId, on)
                    }
                }
            }
        }

        CardBox {
            objectName: "siteAddCard"
            visible: root.featureOn
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("Add URLs to Block")
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            DomainField {
                objectName: "siteDomainField"
                Layout.fillWidth: true
                text: root.newUrl
                cornerRadius: 100
                onTextEdited: (t) => root.newUrl = t
                onAdd: root.addUrl()
            }
        }

        CardBox {
            objectName: "siteListCard"
            visible: root.featureOn && root.blockedUrls.length > 0
            Layout.fillWidth: true

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTrId("Blocked URLs")
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Rectangle {
                    objectName: "siteCountBadge"
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 8
                    radius: 4
                    color: tint.cardSurface
                    border.width: 1
                    border.color: tint.divider
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: qsTrId("%lld").replace("%lld", Theme.count(root.blockedUrls.length))
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                }
                Item { Layout.fillWidth: true }
            }

            Repeater {
                model: root.featureOn ? root.blockedUrls : []
                delegate: ColumnLayout {
                    id: entry
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 12

                    BlockedUrlRow {
                        objectName: "blockedUrlRow_" + entry.index
                        Layout.fillWidth: true
                        url: entry.modelData
                        onRemove: {
                            if (root.viewModel !== null)
                                root.viewModel.requestRemoveBlockedUrl(entry.modelData)
                        }
                    }
                    Rectangle {
                        objectName: "siteDivider"
                        visible: entry.index < root.blockedUrls.length - 1
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: tint.divider
                    }
                }
            }
        }
    }

    TabAlert {
        id: addUrlError
        namePrefix: "siteAlert"
        title: qsTrId("Invalid URL")
        buttons: [{ label: qsTrId("OK"), role: "cancel" }]
    }
}
