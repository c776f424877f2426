import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One child device's status page: the device card (name, platform pill, device id), its DNS protection,
// the permissions it reports (with the date of the last report and the Sync button, which counts down
// 10 seconds before the page reloads), and its installed applications. It edits nothing. While a first
// load waits and nothing is known yet, it shows "LOADING". The permission load runs each time the page
// is shown.
Rectangle {
    id: root

    objectName: "deviceDetailsView"

    // The ChildDevice's JSON object, as pushed with the route.
    property var device: ({})
    property var navigationController: null
    // A fresh view model for each page, made from the route's device.
    property DeviceDetailsViewModel viewModel: DeviceDetailsViewModel { device: root.device }

    readonly property var colors: Theme.palette(root)
    readonly property color tertiaryFill: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    readonly property color red: "#FF3B30"

    color: colors.appBackground

    function shown() {
        if (root.visible && root.viewModel)
            root.viewModel.requestLoadPermissions()
    }
    Component.onCompleted: shown()
    onVisibleChanged: shown()

    // The loading state.
    Column {
        objectName: "deviceDetailsLoading"
        anchors.centerIn: parent
        spacing: 12
        visible: root.viewModel.showsLoading
        Basic.BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            running: parent.visible
            palette.dark: root.colors.secondaryLabel
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("LOADING")
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.letterSpacing: 1.5
            color: root.colors.secondaryLabel
        }
    }

    Flickable {
        objectName: "deviceDetailsContent"
        anchors.fill: parent
        visible: !root.viewModel.showsLoading
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            // ---- The device card ----
            GlassCard {
                objectName: "deviceDetailsDeviceCard"
                Layout.fillWidth: true
                implicitHeight: deviceRow.implicitHeight + 32
                RowLayout {
                    id: deviceRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 16
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: 22
                        color: root.tertiaryFill
                        ParentalSymbol {
                            objectName: "deviceDetailsTypeSymbol"
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            name: root.viewModel.deviceSymbol
                            pointSize: 20
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "deviceDetailsChildName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            text: root.viewModel.childUserName
                            elide: Text.ElideRight
                            font: Theme.appFont(18, Font.Bold)
                            color: root.colors.primaryLabel
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Rectangle {
                                implicitWidth: pill.implicitWidth + 16
                                implicitHeight: pill.implicitHeight + 4
                                radius: height / 2
                                color: Theme.appGreen
                                Text {
                                    id: pill
                                    objectName: "deviceDetailsPlatform"
                                    anchors.centerIn: parent
                                    textFormat: Text.PlainText
                                    text: root.viewModel.platformLabel
                                    font: Theme.appFont(12, Font.Medium)
                                    color: "white"
                                }
                            }
                            Text {
                                objectName: "deviceDetailsUniqueId"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                text: root.viewModel.uniqueDeviceId
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                font: Theme.appFont(12, Font.Normal)
                                color: root.colors.secondaryLabel
                            }
                        }
                    }
                }
            }

            // ---- DNS protection ----
            GlassCard {
                id: dnsCard
                objectName: "deviceDetailsDnsCard"
                Layout.fillWidth: true
                implicitHeight: dnsRow.implicitHeight + 32
                readonly property bool configured: root.viewModel.dnsConfigured
                readonly property color tint: configured ? Theme.appGreen : root.red
                RowLayout {
                    id: dnsRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: 22
                        color: root.tertiaryFill
                        ParentalSymbol {
                            objectName: "deviceDetailsDnsShield"
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            name: dnsCard.configured ? "checkmark.shield.fill" : "xmark.shield.fill"
                            pointSize: 20
                            color: dnsCard.tint
                            knockoutColor: root.colors.cardBackground
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: qsTrId("DNS Protection")
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                        Text {
                            objectName: "deviceDetailsDnsText"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            text: dnsCard.configured ? root.viewModel.dnsUrl : qsTrId("Not configured")
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font: dnsCard.configured ? Theme.appFont(14, Font.Medium) : Theme.appFont(13, Font.Normal)
                            color: root.colors.secondaryLabel
                        }
                    }
                    Rectangle {
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        radius: 16
                        color: Qt.rgba(dnsCard.tint.r, dnsCard.tint.g, dnsCard.tint.b, 0.2)
                        ParentalSymbol {
                            objectName: "deviceDetailsDnsMark"
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            name: dnsCard.configured ? "checkmark" : "minus"
                            pointSize: 16
                            weight: Font.DemiBold
                            color: dnsCard.tint
                        }
                    }
                }
            }

            // ---- Permissions ----
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: qsTrId("Permissions")
                        font: Theme.appFont(16, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                    T.AbstractButton {
                        id: syncButton
                        objectName: "deviceDetailsSync"
                        readonly property bool busy: root.viewModel.isSyncingPermissions || root.viewModel.isSyncing
                        readonly property bool counting: root.viewModel.syncCountdown >= 1
                        focusPolicy: Qt.NoFocus
                        enabled: root.viewModel.canSync
                        opacity: enabled ? 1 : 0.7
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 6
                        bottomPadding: 6
                        implicitWidth: syncLabel.implicitWidth + leftPadding + rightPadding
                        implicitHeight: syncLabel.implicitHeight + topPadding + bottomPadding
                        Accessible.name: syncText.text
                        onClicked: root.viewModel.requestSyncDevice()
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.appGreen
                        }
                        contentItem: Item {
                            Row {
                                id: syncLabel
                                anchors.centerIn: parent
                                spacing: 6
                                Basic.BusyIndicator {
                                    objectName: "deviceDetailsSyncBusy"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: syncButton.busy
                                    running: visible
                                    width: 16
                                    height: 16
                                    palette.dark: "white"
                                }
                                ParentalSymbol {
                                    objectName: "deviceDetailsSyncSymbol"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !syncButton.busy
                                    width: 16
                                    height: 16
                                    name: "arrow.triangle.2.circlepath"
                                    pointSize: 14
                                    color: "white"
                                }
                                Text {
                                    id: syncText
                                    objectName: "deviceDetailsSyncText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: syncButton.counting
                                          ? qsTrId("%llds").replace("%lld", Theme.count(root.viewModel.syncCountdown))
                                          : qsTrId("Sync")
                                    font: Theme.appFont(14, Font.Medium)
                                    color: "white"
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "deviceDetailsUpdated"
                    Layout.fillWidth: true
                    visible: root.viewModel.lastUpdatedText.length > 0
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: qsTrId("Updated: %@").replace("%@", () => root.viewModel.lastUpdatedText)
                    font: Theme.appFont(13, Font.Normal)
                    color: root.colors.secondaryLabel
                }
                Item { Layout.preferredHeight: 12 }
                GlassCard {
                    objectName: "deviceDetailsPermissionsCard"
                    Layout.fillWidth: true
                    implicitHeight: permissionsColumn.implicitHeight
                    ColumnLayout {
                        id: permissionsColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0
                        Repeater {
                            model: root.viewModel.displayedPermissions
                            delegate: ColumnLayout {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                PermissionStatusRow {
                                    objectName: "permissionRow" + parent.index
                                    Layout.fillWidth: true
                                    permission: parent.modelData
                                }
                                Rectangle {
                                    visible: parent.index < root.viewModel.displayedPermissions.length - 1
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 16
                                    Layout.rightMargin: 16
                                    Layout.preferredHeight: 1
                                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                   root.colors.primaryLabel.b, 0.1)
                                }
                            }
                        }
                    }
                }
            }

            // ---- Installed applications ----
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: qsTrId("Installed Apps")
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "deviceDetailsAppCount"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    horizontalAlignment: Text.AlignLeft
                    text: qsTrId("%lld apps").replace("%lld", Theme.count(root.viewModel.visibleApps.length))
                    font: Theme.appFont(13, Font.Normal)
                    color: root.colors.secondaryLabel
                }
                GlassCard {
                    objectName: "deviceDetailsAppsCard"
                    Layout.fillWidth: true
                    implicitHeight: appsColumn.implicitHeight
                    ColumnLayout {
                        id: appsColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0
                        Repeater {
                            model: root.viewModel.visibleApps
                            delegate: ColumnLayout {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                InstalledAppRow {
                                    objectName: "installedAppRow" + parent.index
                                    Layout.fillWidth: true
                                    app: parent.modelData
                                }
                                Rectangle {
                                    visible: parent.index < root.viewModel.visibleApps.length - 1
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 16
                                    Layout.rightMargin: 16
                                    Layout.preferredHeight: 1
                                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                   root.colors.primaryLabel.b, 0.1)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
