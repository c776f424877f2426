import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// A confirmation or an alert over the window: a title, a message and its buttons, laid out by the
// caller as `buttons` ({ key, role: "destructive" | "cancel" | "default", action }).
Item {
    id: root

    property string title
    property string message
    property var buttons: []
    property bool shown: false
    readonly property var colors: Theme.palette(root)

    visible: shown
    z: 100

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: panel
        objectName: "dialogPanel"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 340)
        height: column.implicitHeight + 40
        radius: 14
        color: root.colors.raisedBackground

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            Text {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId(root.title)
                font: Theme.appFont(15, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "dialogMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTrId(root.message)
                font: Theme.appFont(13)
                color: root.colors.secondaryLabel
            }
            Repeater {
                model: root.buttons
                delegate: T.AbstractButton {
                    id: button
                    required property var modelData
                    objectName: "dialogButton_" + modelData.key
                    Layout.fillWidth: true
                    implicitHeight: 32
                    onClicked: modelData.action()
                    background: Rectangle {
                        radius: 8
                        color: button.modelData.role === "cancel" ? root.colors.cardBackground
                              : button.modelData.role === "destructive" ? "#D14343" : root.colors.accentTeal
                        opacity: button.pressed ? 0.7 : 1
                    }
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTrId(button.modelData.key)
                        font: Theme.appFont(13, Font.DemiBold)
                        // The default fill is the pale teal in the dark scheme: its title takes the
                        // accent foreground, as on every accent fill; the destructive red keeps white.
                        color: button.modelData.role === "cancel" ? root.colors.primaryLabel
                              : button.modelData.role === "destructive" ? "white" : root.colors.accentForeground
                    }
                }
            }
        }
    }
}
