import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The card that shows a code just made: the digits, a copy button, how long it is valid and when it
// expires. It copies by itself.
Item {
    id: root

    property var codeData: null
    property bool copied: false
    property int tick: 0
    readonly property var colors: Theme.palette(root)
    readonly property bool hasCode: codeData !== null && codeData !== undefined
    readonly property string remainingTime: tick >= 0 && hasCode
        ? qsTrId("Expires: %@").replace("%@", EmergencyCodeFormat.expiry(codeData.expiresAt)) : ""

    objectName: "codeDisplaySheet"

    Timer { interval: 1000; repeat: true; running: true; onTriggered: root.tick++ }
    Timer { id: copiedReset; interval: 2000; onTriggered: root.copied = false }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 20

        ColumnLayout {
            Layout.topMargin: 32
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTrId("Code Generated!")
                font: Theme.appFont(22, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTrId("Share this code with your child")
                font: Theme.appFont(14, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }

        GlassCard {
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 40
            ColumnLayout {
                id: card
                anchors.fill: parent
                anchors.margins: 20
                spacing: 14
                Text {
                    objectName: "displayedCode"
                    Layout.alignment: Qt.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.hasCode ? root.codeData.code : ""
                    font.pixelSize: 44
                    font.bold: true
                    font.family: "monospace"
                    font.letterSpacing: 8
                    color: root.colors.accentGreen
                }
                T.AbstractButton {
                    id: copy
                    objectName: "displayCopy"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: copyRow.implicitWidth + 32
                    implicitHeight: copyRow.implicitHeight + 16
                    focusPolicy: Qt.NoFocus
                    onClicked: {
                        CodePasteboard.setString(root.codeData.code)
                        root.copied = true
                        copiedReset.restart()
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: root.copied ? root.colors.accentGreen
                                           : Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.12)
                    }
                    contentItem: Item {
                        RowLayout {
                            id: copyRow
                            anchors.centerIn: parent
                            spacing: 6
                            LockSymbol { name: root.copied ? "checkmark" : "doc.on.doc"; pointSize: 14; color: copyLabel.color }
                            Text {
                                id: copyLabel
                                objectName: "displayCopyLabel"
                                text: root.copied ? qsTrId("Copied!") : qsTrId("Copy Code")
                                font: Theme.appFont(14, Font.DemiBold)
                                color: root.copied ? root.colors.accentForeground : root.colors.accentGreen
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    LockSymbol { name: "clock.fill"; pointSize: 14; color: root.colors.primaryLabel; knockoutColor: root.colors.appBackground }
                    Text {
                        objectName: "displayValidFor"
                        text: qsTrId("Valid for %@").replace("%@", root.hasCode ? EmergencyCodeFormat.duration(root.codeData.durationMinutes) : "")
                        font: Theme.appFont(14, Font.Medium)
                        color: root.colors.primaryLabel
                    }
                }
                Text {
                    objectName: "displayExpiry"
                    Layout.alignment: Qt.AlignHCenter
                    text: root.remainingTime
                    font: Theme.appFont(13, Font.Normal)
                    color: root.colors.secondaryLabel
                }
            }
        }

        Item { Layout.fillHeight: true }

        MainCTAButton {
            objectName: "displayDone"
            Layout.fillWidth: true
            Layout.bottomMargin: 20
            title: "Done"
            backgroundColor: root.colors.accentGreen
            onAction: MacCardEnvironment.macCardDismiss()
        }
    }

    MacCloseButton { objectName: "displayClose" }
}
