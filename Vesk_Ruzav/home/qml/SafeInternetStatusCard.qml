import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Home

// The home screen's Safe Internet card: whether the DNS filter is off, waiting in System Settings, on at
// a level or paused, and the one next step. The home screen gives the level, the enabled flag and its
// level lock, and handles the two requests:
//
//     SafeInternetStatusCard {
//         selectedProtection: "strong"
//         isEnabled: true
//         isLocked: homeModel.isLevelLocked
//         onOpenLevelChoice: ...
//         onOpenTutorial: ...
//     }
//
// The whole card is the hit area; a locked card shows no step and ignores taps.
Item {
    id: root

    property string selectedProtection: "none"
    property bool isEnabled: false
    property bool isLocked: false
    readonly property alias model: statusModel

    signal openLevelChoice()
    signal openTutorial()

    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var colors: Theme.palette(root)
    readonly property color tint: statusModel.tint === "green" ? Theme.appGreen
                                  : statusModel.tint === "orange" ? (dark ? "#FF9F0A" : "#FF9500")
                                  : (dark ? "#0A84FF" : "#007AFF")

    implicitWidth: 360
    implicitHeight: Math.max(200, column.implicitHeight + 32)

    SafeInternetStatusCardModel {
        id: statusModel
        selectedProtection: root.selectedProtection
        isEnabled: root.isEnabled
        isLocked: root.isLocked
        onOpenLevelChoice: root.openLevelChoice()
        onOpenTutorial: root.openTutorial()
    }

    BloomCard {
        objectName: "statusCardSurface"
        anchors.fill: parent
        tint: root.tint
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                StatusSymbol {
                    name: "globe.badge.chevron.backward"
                    pointSize: 18
                    weight: Font.Black
                    color: root.tint
                    Layout.alignment: Qt.AlignVCenter
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "statusPill"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: pillRow.implicitWidth + 18
                    implicitHeight: pillRow.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)

                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        StatusSymbol {
                            visible: statusModel.pillIcon !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            name: statusModel.pillIcon
                            pointSize: 10
                            weight: Font.DemiBold
                            color: root.tint
                        }
                        Text {
                            objectName: "statusPillText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId(statusModel.pillText)
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            font.letterSpacing: statusModel.pillLetterSpacing
                            maximumLineCount: 1
                            color: root.tint
                        }
                    }
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "statusTitle"
                    Layout.fillWidth: true
                    text: qsTrId(statusModel.title)
                    textFormat: Text.PlainText
                    font: Theme.appFont(20, Font.Bold)
                    color: root.colors.primaryLabel
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "statusSubtitle"
                    Layout.fillWidth: true
                    text: qsTrId(statusModel.subtitle)
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.DemiBold)
                    color: root.colors.primaryLabel
                    opacity: 0.6
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

            Row {
                objectName: "statusAction"
                visible: !statusModel.isLocked
                spacing: 6
                Text {
                    objectName: "statusActionLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId(statusModel.actionLabel)
                    textFormat: Text.PlainText
                    font: Theme.appFont(15, Font.Bold)
                    color: root.tint
                }
                StatusSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.forward"
                    pointSize: 14
                    weight: Font.Bold
                    color: root.tint
                }
            }
        }
    }

    // The whole rounded card takes the tap.
    MouseArea {
        objectName: "statusCardTap"
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: statusModel.isLocked ? Qt.ArrowCursor : Qt.PointingHandCursor
        containmentMask: QtObject {
            function contains(point: point): bool {
                const r = Math.min(26, root.width / 2, root.height / 2)
                const x = Math.max(r, Math.min(root.width - r, point.x))
                const y = Math.max(r, Math.min(root.height - r, point.y))
                const dx = point.x - x
                const dy = point.y - y
                return point.x >= 0 && point.y >= 0 && point.x <= root.width && point.y <= root.height
                       && dx * dx + dy * dy <= r * r
            }
        }
        onClicked: statusModel.tap()
    }
}
