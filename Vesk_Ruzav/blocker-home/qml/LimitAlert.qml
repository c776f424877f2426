import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The alert box of the time-limit screens: a title, a message and its buttons side by side;
// `chosen` gives the role of the button pressed ("cancel", "destructive" or "default").
//
//     LimitAlert { title: ...; message: ...; buttons: [{ label: qsTrId("OK"), role: "cancel" }] }
Rectangle {
    id: root

    property string title
    property string message
    property var buttons: []

    signal chosen(string role)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color red: Qt.rgba(1, 0.27, 0.23, 1)

    width: 300
    height: alertColumn.implicitHeight + 40
    radius: 14
    color: colors.cardBackground

    ColumnLayout {
        id: alertColumn
        x: 20; y: 20
        width: parent.width - 40
        spacing: 10
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.title
            font: Theme.appFont(15, Font.Bold)
            color: root.primary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message
            font: Theme.appFont(13)
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.7)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.buttons
                delegate: T.Button {
                    required property var modelData
                    objectName: "alertButton_" + modelData.role
                    Layout.fillWidth: true
                    implicitHeight: 32
                    text: modelData.label
                    onClicked: root.chosen(modelData.role)
                    background: Rectangle {
                        radius: 8
                        color: parent.modelData.role === "destructive" ? root.red
                                                                       : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
                    }
                    contentItem: Text {
                        text: parent.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.appFont(14, Font.DemiBold)
                        color: parent.modelData.role === "destructive" ? "white" : root.primary
                    }
                }
            }
        }
    }
}
