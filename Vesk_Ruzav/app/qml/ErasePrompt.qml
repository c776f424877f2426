import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The hidden erase's prompt: a small panel that asks for the access code. Its texts stay as they are in
// every language; the eraser decides, the panel only shows why an erase cannot go ahead.
Window {
    id: panel
    objectName: "erasePrompt"
    title: "Vesk Redav"
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
           | Qt.WindowStaysOnTopHint
    width: 320
    height: Math.ceil(modifier.implicitHeight)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: colors.appBackground

    // The DevDataEraser this prompt answers.
    required property QtObject eraser
    readonly property var colors: Theme.palette(panel.contentItem)

    function cancel() {
        panel.eraser.confirm(undefined)
    }

    AppLanguageModifier {
        id: modifier
        anchors.fill: parent

        Item {
            implicitWidth: 320
            implicitHeight: column.implicitHeight + 40

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12

                Text {
                    objectName: "eraseTitle"
                    Layout.fillWidth: true
                    text: "Erase all data?"
                    font: Theme.appFont(15, Font.DemiBold)
                    color: panel.colors.primaryLabel
                }

                Text {
                    objectName: "eraseExplanation"
                    Layout.fillWidth: true
                    text: "Signs out and resets Vesk Redav to first launch. Type " + panel.eraser.accessCode
                          + " to confirm."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(13)
                    color: panel.colors.secondaryLabel
                }

                Text {
                    objectName: "eraseRefusal"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: {
                        switch (panel.eraser.refusal) {
                        case "fleet": return qsTrId("This computer is managed by an organisation: its data cannot be erased here.")
                        case "child": return qsTrId("A parent must unlock this computer first.")
                        case "protection": return qsTrId("Switch uninstall protection off first.")
                        case "erased": return qsTrId("The data is being erased.")
                        default: return ""
                        }
                    }
                    wrapMode: Text.Wrap
                    font: Theme.appFont(13, Font.Medium)
                    color: "#D14343"
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 28
                    radius: 6
                    color: panel.colors.cardBackground
                    border.width: field.activeFocus ? 2 : 1
                    border.color: field.activeFocus ? panel.colors.accentTeal : panel.colors.secondaryLabel

                    TextInput {
                        id: field
                        objectName: "eraseCode"
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        verticalAlignment: TextInput.AlignVCenter
                        echoMode: TextInput.Password
                        focus: true
                        clip: true
                        font: Theme.appFont(13)
                        color: panel.colors.primaryLabel
                        onAccepted: panel.eraser.confirm(text)
                        Component.onCompleted: forceActiveFocus()
                    }

                    Text {
                        objectName: "erasePlaceholder"
                        anchors.fill: field
                        verticalAlignment: Text.AlignVCenter
                        visible: field.text.length === 0
                        text: panel.eraser.accessCode
                        font: field.font
                        color: panel.colors.secondaryLabel
                        opacity: 0.6
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Item { Layout.fillWidth: true }

                    PromptButton {
                        objectName: "eraseCancel"
                        label: "Cancel"
                        onClicked: panel.cancel()
                    }
                    PromptButton {
                        objectName: "eraseConfirm"
                        label: "Erase"
                        prominent: true
                        onClicked: panel.eraser.confirm(field.text)
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: panel.cancel()
    }

    component PromptButton: Rectangle {
        id: button
        property string label
        property bool prominent: false
        signal clicked()

        implicitWidth: Math.max(72, caption.implicitWidth + 24)
        implicitHeight: 26
        radius: 6
        color: prominent ? panel.colors.accentTeal : panel.colors.cardBackground
        border.width: prominent ? 0 : 1
        border.color: panel.colors.secondaryLabel
        opacity: area.pressed ? 0.7 : 1

        Text {
            id: caption
            anchors.centerIn: parent
            text: button.label
            font: Theme.appFont(13, Font.Medium)
            color: button.prominent ? "white" : panel.colors.primaryLabel
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }
}
