import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The sharing picker of a referral link: the services the invitation can be sent to. `targets` are
// share target names ("x", "facebook", "whatsapp", "telegram"); a choice is reported by `chosen`.
T.Popup {
    id: root

    property var targets: []
    readonly property var colors: Theme.palette(root.parent)
    readonly property var names: ({ "x": "X", "facebook": "Facebook", "whatsapp": "WhatsApp", "telegram": "Telegram" })

    signal chosen(string target)

    padding: 6
    implicitWidth: 180
    implicitHeight: list.implicitHeight + 12
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 12
        color: root.colors.raisedBackground
        border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.12)
    }

    contentItem: ColumnLayout {
        id: list
        spacing: 0
        Repeater {
            model: root.targets
            T.AbstractButton {
                objectName: "shareTarget_" + modelData
                Layout.fillWidth: true
                implicitHeight: 32
                onClicked: {
                    root.close()
                    root.chosen(modelData)
                }
                background: Rectangle {
                    radius: 8
                    color: parent.hovered ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.08) : "transparent"
                }
                contentItem: Text {
                    leftPadding: 10
                    rightPadding: 10
                    text: root.names[modelData] || modelData
                    textFormat: Text.PlainText
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.primaryLabel
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
}
