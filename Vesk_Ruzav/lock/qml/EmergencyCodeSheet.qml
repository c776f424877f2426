import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// One freshly made emergency code on the parent's Mac, to read out or copy. `codeData` is
// {code, durationMinutes, expiresAt}; without it the sheet is empty. It only shows and copies.
Item {
    id: root

    property var codeData: null
    property bool copied: false
    // Formats the expiry; the codes view model's by default.
    property var expiryText: function (when) { return EmergencyCodeFormat.expiry(when) }
    readonly property var colors: Theme.palette(root)
    readonly property bool hasCode: codeData !== null && codeData !== undefined

    implicitWidth: 480
    implicitHeight: 640

    function copyCode() {
        CodePasteboard.setString(root.codeData.code)
        root.copied = true
        copiedReset.restart()
    }

    Timer {
        id: copiedReset
        interval: 2000
        onTriggered: root.copied = false
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    ColumnLayout {
        visible: root.hasCode
        anchors.fill: parent
        spacing: 24

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            width: 80; height: 80; radius: 40
            color: Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.15)
            LockSymbol { anchors.centerIn: parent; name: "key.fill"; pointSize: 36; color: root.colors.accentGreen; knockoutColor: parent.color }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTrId("Emergency Code")
                font: Theme.appFont(22, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("Share this code with your child to temporarily bypass protection")
                font: Theme.appFont(15, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: codeText.implicitWidth + 48
                implicitHeight: codeText.implicitHeight + 40
                radius: 16
                color: root.colors.raisedBackground
                Text {
                    id: codeText
                    objectName: "parentCodeText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.hasCode ? root.codeData.code : ""
                    font.pixelSize: 36
                    font.bold: true
                    font.family: "monospace"
                    font.letterSpacing: 8
                    color: root.colors.primaryLabel
                }
            }
            T.AbstractButton {
                objectName: "parentCodeCopy"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: copyRow.implicitWidth + 48
                implicitHeight: copyRow.implicitHeight + 24
                onClicked: root.copyCode()
                background: Rectangle { radius: 10; color: root.colors.raisedBackground }
                contentItem: Item {
                    RowLayout {
                        id: copyRow
                        anchors.centerIn: parent
                        spacing: 6
                        LockSymbol { name: root.copied ? "checkmark" : "doc.on.doc"; pointSize: 15; color: copyLabel.color }
                        Text {
                            id: copyLabel
                            text: root.copied ? qsTrId("Copied!") : qsTrId("Copy Code")
                            font: Theme.appFont(15, Font.Medium)
                            // Plain green reads on the light sheet; on the dark one the pale accent does.
                            color: root.copied && !Theme.isDarkAt(root) ? "green" : root.colors.accentGreen
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: details.implicitHeight + 32
            radius: 12
            color: Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.1)
            ColumnLayout {
                id: details
                anchors.centerIn: parent
                spacing: 12
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    LockSymbol { name: "clock"; pointSize: 15; color: root.colors.accentGreen }
                    Text {
                        objectName: "parentCodeValidFor"
                        text: qsTrId("Valid for %@").replace("%@", root.hasCode ? EmergencyCodeFormat.duration(root.codeData.durationMinutes) : "")
                        font: Theme.appFont(15, Font.Medium)
                        color: root.colors.primaryLabel
                    }
                }
                Text {
                    objectName: "parentCodeExpires"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Expires: %@").replace("%@", root.hasCode ? root.expiryText(root.codeData.expiresAt) : "")
                    font: Theme.appFont(12, Font.Normal)
                    color: root.colors.secondaryLabel
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: warning.implicitHeight + 32
            radius: 12
            color: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
            RowLayout {
                id: warning
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                LockSymbol { Layout.alignment: Qt.AlignTop; name: "exclamationmark.triangle.fill"; pointSize: 15; color: "orange" }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTrId("This code will allow your child to bypass protection for the specified duration. Only share it when necessary.")
                    font: Theme.appFont(12, Font.Normal)
                    color: root.colors.secondaryLabel
                }
            }
        }

        Item { Layout.fillHeight: true }

        T.AbstractButton {
            objectName: "parentCodeDone"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            implicitHeight: doneLabel.implicitHeight + 28
            onClicked: MacCardEnvironment.macCardDismiss()
            background: Rectangle { radius: 12; color: root.colors.accentGreen }
            contentItem: Text {
                id: doneLabel
                text: qsTrId("Done")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.accentForeground
            }
        }
    }

    MacCloseButton { objectName: "parentCodeClose" }
}
