import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// An alert over the window: a title, an optional message and its buttons side by side, each
// { label (shown as given), role: "cancel" | "destructive" | "default", action }. Any button closes it
// first; Escape closes it like "cancel".
//
//     TabAlert { id: alert; title: ...; buttons: [{ label: qsTrId("OK"), role: "cancel" }] }
//     ... alert.open()
T.Popup {
    id: root

    property string title
    property string message
    property var buttons: []
    // The object names of the alert's parts start with this.
    property string namePrefix: "tabAlert"

    readonly property var colors: Theme.palette(root.parent !== null ? root.parent : null)
    readonly property color primary: colors.primaryLabel

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    closePolicy: T.Popup.CloseOnEscape
    width: 300
    padding: 20
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }

    background: Rectangle {
        radius: 14
        color: root.colors.raisedBackground
        border.width: 1
        border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
    }

    contentItem: ColumnLayout {
        objectName: root.namePrefix
        spacing: 10
        Text {
            objectName: root.namePrefix + "Title"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            textFormat: Text.PlainText
            font: Theme.appFont(15, Font.Bold)
            color: root.primary
        }
        Text {
            objectName: root.namePrefix + "Message"
            Layout.fillWidth: true
            visible: root.message !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Normal)
            color: root.primary
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 10
            Repeater {
                model: root.buttons
                delegate: T.AbstractButton {
                    id: button
                    required property var modelData
                    required property int index
                    objectName: root.namePrefix + "Button" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 32
                    focusPolicy: Qt.NoFocus
                    Accessible.name: modelData.label
                    onClicked: {
                        root.close()
                        if (modelData.action)
                            modelData.action()
                    }
                    background: Rectangle {
                        radius: 8
                        color: button.modelData.role === "destructive" ? "#FF3B30"
                             : button.modelData.role === "default" ? Theme.appGreen
                             : Qt.rgba(0.5, 0.5, 0.5, 0.18)
                        opacity: button.pressed ? 0.8 : 1
                    }
                    contentItem: Text {
                        text: button.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font: Theme.appFont(13, Font.DemiBold)
                        color: button.modelData.role === "cancel" ? root.primary : "white"
                    }
                }
            }
        }
    }
}
