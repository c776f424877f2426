import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Protection

// The home screen's uninstall protection card. The whole card is the one control: it switches
// protection on, opens the disable flow, repairs a registration, or acts for a parent on a child's Mac.
// Its dialogs are drawn over `overlayParent` (the window's content by default).
T.AbstractButton {
    id: root
    objectName: "uninstallProtectionHomeCard"

    property QtObject navigationController: null
    property Item overlayParent: root.Window.contentItem
    readonly property UninstallProtectionCardModel model: UninstallProtectionCardModel {
        navigationController: root.navigationController
    }
    readonly property var colors: Theme.palette(root)

    implicitWidth: 320
    implicitHeight: stack.implicitHeight + 32
    padding: 0
    onClicked: model.handleTap()
    Accessible.name: qsTrId("Uninstall Protection")

    Component.onCompleted: model.refreshStatus()
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                root.model.refreshStatus()
        }
    }

    background: BloomCard {
        tint: root.model.tint
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }

    contentItem: Item {
        ColumnLayout {
            id: stack
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            RowLayout {
                spacing: 6
                ProtectionSymbol { name: "trash.slash.fill"; pointSize: 18; color: root.model.tint }
                Rectangle {
                    objectName: "protectionBadge"
                    implicitWidth: pill.implicitWidth + 18
                    implicitHeight: pill.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(root.model.tint.r, root.model.tint.g, root.model.tint.b, 0.15)
                    RowLayout {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 6
                        ProtectionSymbol {
                            objectName: "protectionBadgeSymbol"
                            visible: root.model.badgeSymbol !== ""
                            name: root.model.badgeSymbol
                            pointSize: 10
                            color: root.model.tint
                            Accessible.name: root.model.badgeSymbol === "lock.fill" ? qsTrId(root.model.lockLabel) : ""
                        }
                        Text {
                            objectName: "protectionBadgeText"
                            text: qsTrId(root.model.badge)
                            font: Theme.appFont(12, Font.DemiBold)
                            color: root.model.tint
                            maximumLineCount: 1
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
            Text {
                objectName: "protectionTitle"
                Layout.fillWidth: true
                text: qsTrId("Uninstall Protection")
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font: Theme.appFont(20, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "protectionSubtitle"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: root.model.subtitleKey === "Disabling — %1"
                      ? qsTrId("Disabling — %1").arg(root.model.shortRemaining) : qsTrId(root.model.subtitleKey)
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                maximumLineCount: 3
                font: Theme.appFont(13, Font.DemiBold)
                color: root.colors.primaryLabel
                opacity: 0.6
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                SymbolImage {
                    objectName: "protectionArrow"
                    visible: root.model.showsArrow
                    name: "arrow.right"
                    pointSize: 14
                    weight: Font.Bold
                    color: root.model.tint
                }
            }
        }
    }

    UninstallProtectionEnableFlow {
        parent: root.overlayParent
        anchors.fill: parent
        model: root.model.enableFlow
    }

    ProtectionDialog {
        objectName: "parentOffConfirm"
        parent: root.overlayParent
        anchors.fill: parent
        shown: root.model.confirmParentOff
        title: "Turn off Uninstall Protection?"
        message: "Your child will be able to delete Vesk Redav from this computer."
        buttons: [
            { key: "Turn Off", role: "destructive", action: function() { root.model.turnOffForParent() } },
            { key: "Cancel", role: "cancel", action: function() { root.model.confirmParentOff = false } }
        ]
    }
}
