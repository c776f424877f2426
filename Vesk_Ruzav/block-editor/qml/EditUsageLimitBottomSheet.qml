import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The parent's "Edit Time Limit" sheet of one application, shown in a card of 720 by 560: a new daily
// limit, or removal after a question. It reports through its model's callbacks and then closes its card.
Rectangle {
    id: root

    property EditUsageLimitSheetModel model: null
    property bool showRemoveAlert: false
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property string appName: model !== null ? model.appName : ""

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 16

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 32
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("Edit Time Limit")
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "editLimitAppName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.appName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.appFont(18, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "editLimitCurrent"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("Current limit: %@/day").replace("%@", () => root.model !== null ? root.model.currentLimitText : "")
                textFormat: Text.PlainText
                font: Theme.appFont(14, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: qsTrId("New daily limit").toLocaleUpperCase()
                font: Theme.appFont(12, Font.DemiBold)
                        color: root.colors.secondaryLabel
            }
            UsageLimitDurationGrid {
                objectName: "editLimitGrid"
                Layout.fillWidth: true
                choices: root.model !== null ? root.model.choices : []
                selectedMinutes: root.model !== null ? root.model.selectedMinutes : 0
                onChosen: (minutes) => root.model.selectedMinutes = minutes
            }
        }

        Item { Layout.fillHeight: true }

        MainCTAButton {
            objectName: "editLimitUpdate"
            Layout.fillWidth: true
            title: "Update Limit"
            backgroundColor: root.colors.accentGreen
            foregroundColor: root.onAccent
            onAction: {
                root.model.update()
                MacCardEnvironment.macCardDismiss()
            }
        }

        T.AbstractButton {
            objectName: "editLimitRemove"
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            focusPolicy: Qt.NoFocus
            topPadding: 12
            bottomPadding: 12
            onClicked: root.showRemoveAlert = true
            contentItem: Text {
                text: qsTrId("Remove Limit")
                horizontalAlignment: Text.AlignHCenter
                font: Theme.appFont(16, Font.DemiBold)
                color: "#FF3B30"
            }
            background: Rectangle { radius: height / 2; color: Qt.rgba(1, 0.23, 0.19, 0.1) }
        }
    }

    MacCloseButton { objectName: "editLimitClose" }

    // The removal question.
    Rectangle {
        objectName: "removeLimitAlert"
        visible: root.showRemoveAlert
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 320)
            height: alertColumn.implicitHeight + 40
            radius: 14
            color: root.dark ? Qt.rgba(44 / 255, 44 / 255, 46 / 255, 1) : "white"
            ColumnLayout {
                id: alertColumn
                anchors.fill: parent
                anchors.margins: 20
                spacing: 10
                Text {
                    objectName: "removeLimitTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("Remove limit for %@?").replace("%@", () => root.appName)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(15, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "removeLimitMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("%@ will no longer have a daily screen time limit.").replace("%@", () => root.appName)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(13, Font.Normal)
                    color: root.colors.primaryLabel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    T.AbstractButton {
                        objectName: "removeLimitCancel"
                        Layout.fillWidth: true
                        implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        onClicked: root.showRemoveAlert = false
                        background: Rectangle { radius: 8; color: Qt.rgba(0.5, 0.5, 0.5, 0.15) }
                        contentItem: Text { text: qsTrId("Cancel"); horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: Theme.appFont(13, Font.DemiBold); color: root.colors.primaryLabel }
                    }
                    T.AbstractButton {
                        objectName: "removeLimitConfirm"
                        Layout.fillWidth: true
                        implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            root.showRemoveAlert = false
                            root.model.remove()
                            MacCardEnvironment.macCardDismiss()
                        }
                        background: Rectangle { radius: 8; color: "#FF3B30" }
                        contentItem: Text { text: qsTrId("Remove"); horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: Theme.appFont(13, Font.DemiBold); color: "white" }
                    }
                }
            }
        }
    }
}
