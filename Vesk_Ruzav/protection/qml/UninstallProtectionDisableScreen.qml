import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Protection

// Switching uninstall protection off: the 24-hour cooldown, its countdown, the final confirmation and,
// on a personal Mac, the emergency code.
Item {
    id: root
    objectName: "uninstallProtectionDisableScreen"

    property QtObject navigationController: null
    readonly property UninstallProtectionDisableFlowModel model: UninstallProtectionDisableFlowModel {
        navigationController: root.navigationController
    }
    readonly property var colors: Theme.palette(root)
    // The screen's green and red, under white titles in both looks: dark enough for white to read at
    // 4.5 to 1 (the palette's dark-look green is far too light for it).
    readonly property color appGreen: "#15803D"
    readonly property color destructiveRed: "#D14343"

    Component.onCompleted: model.appear()

    Rectangle { anchors.fill: parent; color: root.colors.appBackground }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 16
        spacing: 8
        visible: root.model.page !== UninstallProtectionDisableFlowModel.Closed

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.model.page === UninstallProtectionDisableFlowModel.Start ? startView
                           : root.model.page === UninstallProtectionDisableFlowModel.Cooldown ? cooldownView
                           : root.model.page === UninstallProtectionDisableFlowModel.Confirm ? confirmView : null
        }

        MainCTAButton {
            objectName: "useEmergencyCode"
            Layout.fillWidth: true
            visible: root.model.showsEmergencyButton
            title: "Use an emergency code"
            backgroundColor: root.colors.primaryLabel
            foregroundColor: root.colors.appBackground
            padding: 20
            onAction: root.model.openEmergencyCode()
        }
    }

    Component {
        id: startView
        Page {
            ClockGlass { Layout.alignment: Qt.AlignHCenter }
            Heading { text: qsTrId("Start the 24-hour cooldown") }
            Body {
                text: qsTrId("After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.")
                opacity: 0.6
                font: Theme.appFont(15, Font.DemiBold)
            }
            MainCTAButton {
                objectName: "startCooldown"
                Layout.fillWidth: true
                title: "Start cooldown"
                backgroundColor: root.appGreen
                foregroundColor: "white"
                padding: 20
                onAction: root.model.startCooldown()
            }
        }
    }

    Component {
        id: cooldownView
        Page {
            ClockGlass { Layout.alignment: Qt.AlignHCenter }
            Heading { text: qsTrId("Cooldown in progress") }
            Text {
                objectName: "countdown"
                Layout.alignment: Qt.AlignHCenter
                text: root.model.countdown
                font: Theme.appFont(48, Font.Bold)
                color: root.colors.accentTeal
            }
            Body {
                text: qsTrId("Uninstall Protection is still on. After the cooldown ends, you can complete the disable.")
                opacity: 0.75
                font: Theme.appFont(15, Font.DemiBold)
            }
            T.AbstractButton {
                id: skip
                objectName: "skipCooldown"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 8
                visible: root.model.skipOffered
                implicitWidth: skipText.implicitWidth
                implicitHeight: skipText.implicitHeight
                onClicked: root.model.skipCooldown()
                contentItem: Text {
                    id: skipText
                    text: qsTrId("🧪 Skip cooldown")
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.primaryLabel
                }
            }
            MainCTAButton {
                objectName: "keepProtection"
                Layout.fillWidth: true
                title: "I want protection again"
                backgroundColor: root.appGreen
                foregroundColor: "white"
                padding: 20
                onAction: root.model.keepProtection()
            }
        }
    }

    Component {
        id: confirmView
        Page {
            ProtectionSymbol {
                Layout.alignment: Qt.AlignHCenter
                name: "checkmark.circle.fill"
                pointSize: 72
                color: root.appGreen
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Heading { objectName: "confirmTitle"; text: qsTrId(root.model.confirmTitle) }
                Body {
                    text: qsTrId("Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.")
                    opacity: 0.75
                    font: Theme.appFont(16, Font.DemiBold)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                MainCTAButton {
                    objectName: "keepProtection"
                    Layout.fillWidth: true
                    title: "I want protection again"
                    backgroundColor: root.colors.primaryLabel
                    foregroundColor: root.colors.appBackground
                    padding: 20
                    onAction: root.model.keepProtection()
                }
                MainCTAButton {
                    objectName: "confirmDisable"
                    Layout.fillWidth: true
                    title: "Confirm Disable"
                    backgroundColor: root.destructiveRed
                    foregroundColor: "white"
                    padding: 20
                    onAction: root.model.confirmDisable()
                }
            }
        }
    }

    // The emergency-code sheet.
    Item {
        objectName: "emergencyCodeSheet"
        anchors.fill: parent
        visible: root.model.showEmergencyCode
        z: 50
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.35); MouseArea { anchors.fill: parent } }
        Loader {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 480)
            height: 300
            active: root.model.showEmergencyCode
            sourceComponent: Item {
                EmergencyUnlockSheet {
                    anchors.fill: parent
                    model: EmergencyUnlockSheetModel { onAccepted: root.model.emergencyCodeAccepted() }
                }
                MacCloseButton {
                    onClicked: root.model.showEmergencyCode = false
                }
            }
        }
    }

    component Page: Item {
        default property alias content: column.data
        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: parent.width
            spacing: 24
        }
    }
    component Heading: Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.appFont(22, Font.Bold)
        color: root.colors.primaryLabel
    }
    component Body: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: root.colors.primaryLabel
    }
}
