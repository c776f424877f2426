import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The read-only sheet of what the organisation, or a parent, blocks behind one of its rows: its own grab
// handle, the title and subtitle, then the sections "Apps", "Websites" and "Only these websites open".
// `detail` is an OrgBlockDetailModel; names and hosts are plain text, hosts selectable.
Rectangle {
    id: root

    property var detail: null
    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    component SectionHeading: Text {
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Layout.topMargin: 8
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.colors.primaryLabel
        opacity: 0.6
    }
    component RowCard: Item {
        id: rowCard
        default property alias content: rowContent.data
        Layout.fillWidth: true
        implicitHeight: rowContent.implicitHeight + 24
        GlassCard { anchors.fill: parent; radius: height / 2 }
        RowLayout {
            id: rowContent
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12
        }
    }
    component SiteRow: RowCard {
        id: site
        property string host
        property string symbol
        BlockerSymbol { Layout.preferredWidth: 28; Layout.preferredHeight: 28; name: site.symbol; pointSize: 16; color: root.colors.accentGreen }
        TextEdit {
            Layout.fillWidth: true
            text: site.host
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.colors.primaryLabel
        }
    }

    Rectangle {
        id: grabHandle
        objectName: "orgGrabHandle"
        width: 36
        height: 5
        radius: 2.5
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g, root.colors.secondaryLabel.b, 0.3)
    }

    Flickable {
        id: scroller
        anchors.top: grabHandle.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: scroller.width
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 48
                spacing: 6
                Text {
                    objectName: "orgTitle"
                    Layout.fillWidth: true
                    text: root.detail ? root.detail.title : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 24
                    font.weight: Font.Black
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "orgSubtitle"
                    Layout.fillWidth: true
                    text: root.detail ? qsTrId(root.detail.subtitle) : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: root.colors.primaryLabel
                    opacity: 0.6
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 24
                spacing: 8

                SectionHeading { objectName: "orgAppsHeading"; visible: appsRepeater.count > 0; text: qsTrId("Apps") }
                Repeater {
                    id: appsRepeater
                    model: root.detail ? root.detail.apps : []
                    delegate: RowCard {
                        objectName: "orgApp_" + modelData.bundleID
                        BlockerSymbol { Layout.preferredWidth: 28; Layout.preferredHeight: 28; name: "app"; pointSize: 16; color: root.colors.primaryLabel }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: root.colors.primaryLabel
                        }
                    }
                }

                SectionHeading { objectName: "orgHostsHeading"; visible: hostsRepeater.count > 0; text: qsTrId("Websites") }
                Repeater {
                    id: hostsRepeater
                    model: root.detail ? root.detail.hosts : []
                    delegate: SiteRow { objectName: "orgHost_" + modelData; host: modelData; symbol: "globe" }
                }

                SectionHeading {
                    objectName: "orgAllowedHeading"
                    visible: root.detail !== null && root.detail.hasAllowed
                    text: qsTrId("Only these websites open")
                }
                RowCard {
                    objectName: "orgEveryWebsiteBlocked"
                    visible: root.detail !== null && root.detail.hasAllowed && root.detail.allowed.length === 0
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Every website blocked")
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: root.colors.primaryLabel
                    }
                }
                Repeater {
                    model: root.detail && root.detail.hasAllowed ? root.detail.allowed : []
                    delegate: SiteRow { objectName: "orgAllowed_" + modelData; host: modelData; symbol: "checkmark.circle" }
                }
            }
        }
    }
}
