import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The emergency quit's alert window: a card with the message, the informative text and the buttons
// stacked under them, the first one the default. Return chooses the first button; Escape and closing
// the window choose the last. The alert (`alert`) fills it, places and shows it.
Window {
    id: alertWindow
    objectName: "emergencyQuitAlert"
    title: "Vesk Redav"
    flags: Qt.Dialog | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    color: "transparent"
    visible: false
    width: 360
    height: content.implicitHeight

    required property EmergencyQuitAlert alert

    onClosing: alertWindow.alert.choose(-1)

    AppLanguageModifier {
        id: content
        anchors.fill: parent

        Rectangle {
            id: card
            objectName: "alertCard"

            readonly property var colors: Theme.palette(card)

            implicitHeight: column.implicitHeight + 40
            radius: 12
            color: colors.cardBackground
            border.width: 1
            border.color: colors.selectionFill
            focus: true

            Keys.onReturnPressed: alertWindow.alert.choose(0)
            Keys.onEnterPressed: alertWindow.alert.choose(0)
            Keys.onEscapePressed: alertWindow.alert.choose(-1)

            ColumnLayout {
                id: column
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 8

                Text {
                    objectName: "alertMessage"
                    Layout.fillWidth: true
                    text: alertWindow.alert.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.appFont(15, Font.Bold)
                    color: card.colors.primaryLabel
                }
                Text {
                    objectName: "alertInformative"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: alertWindow.alert.informativeText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.appFont(12)
                    color: card.colors.secondaryLabel
                }
                Item {
                    implicitHeight: 6
                }
                Repeater {
                    model: alertWindow.alert.buttons

                    T.AbstractButton {
                        id: button

                        required property int index
                        required property string modelData
                        readonly property bool isDefault: index === 0

                        objectName: "alertButton" + index
                        Layout.fillWidth: true
                        implicitHeight: label.implicitHeight + 12
                        focusPolicy: Qt.NoFocus
                        Accessible.name: modelData
                        onClicked: alertWindow.alert.choose(index)

                        background: Rectangle {
                            radius: 7
                            color: button.isDefault ? card.colors.accentGreen : card.colors.selectionFill
                            opacity: button.pressed ? 0.8 : 1
                        }
                        contentItem: Text {
                            id: label
                            text: button.modelData
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.appFont(13, button.isDefault ? Font.DemiBold : Font.Normal)
                            color: button.isDefault ? card.colors.accentForeground : card.colors.primaryLabel
                        }
                    }
                }
            }

            Component.onCompleted: Qt.callLater(() => card.forceActiveFocus())
        }
    }
}
