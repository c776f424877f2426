import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Prayer

// The reminders card of the prayer settings sheet: the master switch with the notices, the test
// reminder and, while reminders are on, one row per prayer with its switch, offset and sound.
ColumnLayout {
    id: root

    required property PrayerRemindersCardModel model
    readonly property var colors: Theme.palette(root)

    spacing: 8

    PrayerSettingsRow {
        objectName: "prayerRemindersMaster"
        Layout.fillWidth: true
        icon: "bell.badge.fill"

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTrId("Prayer reminders")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "prayerRemindersDenied"
                visible: root.model.permissionDenied
                Layout.fillWidth: true
                text: qsTrId("Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(12, Font.Medium)
                color: "#FF3B30"
            }
            Text {
                objectName: "prayerRemindersNeedPlace"
                visible: root.model.needsPlace
                Layout.fillWidth: true
                text: qsTrId(root.model.needsPlaceText)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(12, Font.Medium)
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
            }
        }
        PrayerSettingsSwitch {
            objectName: "prayerRemindersSwitch"
            accessibleName: qsTrId("Prayer reminders")
            on: root.model.isMasterEnabled
            onToggledTo: (on) => root.model.setMasterEnabled(on)
        }
    }

    PrayerSettingsRow {
        objectName: "prayerRemindersTest"
        Layout.fillWidth: true
        icon: "paperplane.fill"
        clickable: true
        onClicked: root.model.sendTestNotification()

        Text {
            Layout.fillWidth: true
            text: qsTrId("Send test notification")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.appFont(16, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        PrayerSettingsSymbol {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            name: "arrow.forward"
            pointSize: 13
            weight: Font.DemiBold
            opacity: 0.4
            color: root.colors.primaryLabel
        }
    }

    Repeater {
        // One delegate per prayer while reminders are on; each reads its row again on every change.
        model: root.model.isMasterEnabled ? root.model.rows.length : 0

        GlassCard {
            id: waqtCard
            readonly property var row: root.model.rows[index]
            required property int index
            objectName: "prayerReminderRow_" + row.waqt
            Layout.fillWidth: true
            radius: 22
            implicitHeight: waqtColumn.implicitHeight + 24

            ColumnLayout {
                id: waqtColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AccentGradientFill {
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        PrayerSettingsSymbol {
                            width: 28
                            height: 28
                            name: waqtCard.row.icon
                            pointSize: 16
                            weight: Font.DemiBold
                            color: Theme.accentGreen
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId(waqtCard.row.title)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.appFont(16, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                    PrayerSettingsSwitch {
                        objectName: "prayerReminderSwitch_" + waqtCard.row.waqt
                        accessibleName: qsTrId(waqtCard.row.title)
                        on: waqtCard.row.isEnabled
                        onToggledTo: (on) => root.model.setWaqtEnabled(waqtCard.index, on)
                    }
                }

                RowLayout {
                    visible: waqtCard.row.isEnabled
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    spacing: 6
                    PrayerStepperIcon {
                        objectName: "prayerReminderMinus_" + waqtCard.row.waqt
                        symbol: "minus"
                        enabled: waqtCard.row.canDecrease
                        onClicked: root.model.stepOffset(waqtCard.index, -1)
                    }
                    Text {
                        objectName: "prayerReminderOffset_" + waqtCard.row.waqt
                        Layout.minimumWidth: 52
                        text: waqtCard.row.offsetText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: root.colors.primaryLabel
                    }
                    PrayerStepperIcon {
                        objectName: "prayerReminderPlus_" + waqtCard.row.waqt
                        symbol: "plus"
                        enabled: waqtCard.row.canIncrease
                        onClicked: root.model.stepOffset(waqtCard.index, 1)
                    }
                    Item { Layout.fillWidth: true }
                    PrayerSoundMenuButton {
                        objectName: "prayerReminderSound_" + waqtCard.row.waqt
                        labels: root.model.soundLabels
                        currentIndex: waqtCard.row.soundIndex
                        onChosen: (index) => root.model.setSound(waqtCard.index, index)
                    }
                }
            }
        }
    }
}
