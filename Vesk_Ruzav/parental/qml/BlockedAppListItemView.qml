import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One blocked application of the apps tab: its initial, its name, how it is blocked (a quick block
// with its time left, refreshed every minute; always; or the first schedule's times and days) and the
// unblock button, which asks before `unblock` is emitted. A quick block whose time is over shows
// "Expired" and emits `expired` once.
//
//     BlockedAppListItemView { item: viewModel.blockedApps[0]; installedApps: viewModel.device.installedApps }
Item {
    id: root

    // An item map of the device editor.
    property var item: ({})
    // [{packageName, appName, isSystemApp}], system applications included.
    property var installedApps: []

    signal unblock()
    signal expired()

    readonly property string appName: ParentalTabText.rowAppName(item.value || "", installedApps)

    // `text` with each "%@" in turn replaced by the next of `values`, in one pass, so that an inserted
    // value is taken as written (neither read as a replacement pattern nor filled again).
    function fillInOrder(text, values) {
        let next = 0
        return text.replace(/%@/g, match => next < values.length ? values[next++] : match)
    }
    readonly property var pill: ParentalTabText.modePill(item, countdown.isExpired, countdown.remainingTime)
    readonly property var firstSchedule: item.blockingMode === "SCHEDULE" && item.schedules && item.schedules.length > 0
                                         ? item.schedules[0] : null
    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    TabColors { id: tint; dark: Theme.isDarkAt(root) }
    readonly property color pillColor: tint.named(pill.color)

    objectName: "blockedAppRow_" + (item.id || "")
    implicitHeight: row.implicitHeight + 24

    QuickBlockCountdown {
        id: countdown
        item: root.item
        onExpired: root.expired()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: tint.tertiaryFill
            Text {
                anchors.centerIn: parent
                text: ParentalTabText.initial(root.appName)
                textFormat: Text.PlainText
                font: Theme.appFont(18, Font.DemiBold)
                color: root.primary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "blockedAppName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.appName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.appFont(15, Font.Medium)
                color: root.primary
            }

            Rectangle {
                objectName: "blockedAppPill"
                readonly property string label: root.pill.label
                readonly property string colorName: root.pill.color
                implicitWidth: pillRow.implicitWidth + 16
                implicitHeight: pillRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(root.pillColor.r, root.pillColor.g, root.pillColor.b, 0.2)
                RowLayout {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 4
                    ProtectionSymbol {
                        name: root.pill.symbol
                        pointSize: 12
                        weight: Font.Medium
                        color: root.pillColor
                        knockoutColor: tint.cardSurface
                    }
                    Text {
                        text: root.pill.label
                        textFormat: Text.PlainText
                        font: Theme.appFont(12, Font.Medium)
                        color: root.pillColor
                    }
                }
            }

            Text {
                objectName: "blockedAppScheduleTimes"
                visible: root.firstSchedule !== null && root.firstSchedule.startTime !== ""
                         && root.firstSchedule.endTime !== ""
                text: root.firstSchedule === null ? ""
                      : root.fillInOrder(qsTrId("%@ - %@"),
                                         [ParentalTabText.formatTime(root.firstSchedule.startTime),
                                          ParentalTabText.formatTime(root.firstSchedule.endTime)])
                textFormat: Text.PlainText
                font: Theme.appFont(13, Font.Medium)
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
            }
            RowLayout {
                objectName: "blockedAppScheduleDays"
                visible: root.firstSchedule !== null && root.firstSchedule.daysOfWeek.length > 0
                spacing: 4
                ProtectionSymbol {
                    name: "calendar"
                    pointSize: 13
                    weight: Font.Medium
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
                }
                Text {
                    objectName: "blockedAppScheduleDaysText"
                    text: root.firstSchedule === null ? "" : root.firstSchedule.daysSummary
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
                }
            }
        }

        T.AbstractButton {
            objectName: "blockedAppUnblock"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Unblock")
            onClicked: unblockAlert.open()

            background: GlassCircleTint {
                color: Qt.rgba(tint.green.r, tint.green.g, tint.green.b, 0.1)
            }
            contentItem: Item {
                ProtectionSymbol {
                    anchors.centerIn: parent
                    name: "lock.open.fill"
                    pointSize: 16
                    color: tint.green
                }
            }
        }
    }

    TabAlert {
        id: unblockAlert
        namePrefix: "unblockAlert"
        title: qsTrId("Unblock %@").replace("%@", () => root.appName)
        message: qsTrId("Are you sure you want to disable this protection? This may expose your child to potentially harmful content")
        buttons: [
            { label: qsTrId("Cancel"), role: "cancel" },
            { label: qsTrId("Unblock"), role: "destructive", action: function () { root.unblock() } }
        ]
    }
}
