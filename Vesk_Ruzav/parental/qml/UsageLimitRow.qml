import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One daily limit of the screen-time tab: the application's initial and name, its limit a day, and a
// bin button that asks before `remove` is emitted. A click elsewhere on the row emits `tapped`.
Item {
    id: root

    // An item map of the device editor (a usage limit).
    property var item: ({})
    // [{packageName, appName, isSystemApp}], system applications included.
    property var installedApps: []

    signal tapped()
    signal remove()

    readonly property string appName: ParentalTabText.usageLimitAppName(item.value || "", installedApps)
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    objectName: "usageLimitRow_" + (item.id || "")
    implicitHeight: row.implicitHeight + 24

    // Under the row's controls: the rest of the row opens the edit card.
    MouseArea {
        objectName: "usageLimitRowArea"
        anchors.fill: parent
        onClicked: root.tapped()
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
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: tint.tertiaryFill
            Text {
                anchors.centerIn: parent
                text: ParentalTabText.initial(root.appName)
                textFormat: Text.PlainText
                font: Theme.appFont(18, Font.DemiBold)
                color: root.colors.primaryLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "usageLimitName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.appName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Rectangle {
                implicitWidth: pill.implicitWidth + 24
                implicitHeight: pill.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(tint.blue.r, tint.blue.g, tint.blue.b, 0.15)
                RowLayout {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 4
                    ProtectionSymbol {
                        name: "timer"
                        pointSize: 12
                        weight: Font.Medium
                        color: tint.blue
                    }
                    Text {
                        objectName: "usageLimitText"
                        text: qsTrId("%@/day").replace("%@", () => ParentalTabText.formatLimitMinutes(root.item))
                        textFormat: Text.PlainText
                        font: Theme.appFont(12, Font.Medium)
                        color: tint.blue
                    }
                }
            }
        }

        T.AbstractButton {
            objectName: "usageLimitRemove"
            implicitWidth: 36
            implicitHeight: 36
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Remove")
            onClicked: removeAlert.open()

            background: GlassCircleTint {
                color: Qt.rgba(tint.red.r, tint.red.g, tint.red.b, 0.1)
            }
            contentItem: Item {
                ProtectionSymbol {
                    anchors.centerIn: parent
                    name: "trash"
                    pointSize: 16
                    color: tint.red
                }
            }
        }
    }

    TabAlert {
        id: removeAlert
        namePrefix: "removeLimitAlert"
        title: qsTrId("Remove limit for %@?").replace("%@", () => root.appName)
        message: qsTrId("%@ will no longer have a daily screen time limit.").replace("%@", () => root.appName)
        buttons: [
            { label: qsTrId("Cancel"), role: "cancel" },
            { label: qsTrId("Remove"), role: "destructive", action: function () { root.remove() } }
        ]
    }
}
