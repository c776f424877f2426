import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The strict-mode card: a lock tile, "Strict Mode" with the caller's explanation under it, and a
// switch.
//
//     StrictRow {
//         isOn: editor.isStrict
//         onIsOnEdited: (on) => editor.isStrict = on
//         detail: qsTrId("Can't be stopped or edited until it ends")   // the explanation, as given
//     }
Item {
    id: root

    property bool isOn: false
    property string detail

    signal isOnEdited(bool isOn)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 28

    SelectableCardBackground {
        anchors.fill: parent
        isSelected: false
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            radius: 11
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)

            EditorSymbol {
                anchors.centerIn: parent
                name: "lock.fill"
                pointSize: 16
                color: root.primary
            }
        }

        Column {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 2

            Text {
                width: parent.width
                text: qsTrId("Strict Mode")
                font: Theme.appFont(15, Font.Bold)
                color: root.primary
            }
            Text {
                width: parent.width
                visible: root.detail !== ""
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.appFont(13, Font.Normal)
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
            }
        }

        Item { Layout.minimumWidth: 12; Layout.preferredWidth: 12 }

        // The caller keeps the value: a press reports the other state, and the switch follows `isOn`.
        T.Switch {
            id: toggle
            objectName: "strictRowSwitch"
            checkable: false
            checked: root.isOn
            implicitWidth: 42
            implicitHeight: 24
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Strict Mode")
            Accessible.checkable: true
            Accessible.checked: root.isOn
            onClicked: root.isOnEdited(!root.isOn)

            indicator: Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: toggle.checked ? root.green : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.16)

                Rectangle {
                    width: parent.height - 4
                    height: width
                    radius: width / 2
                    y: 2
                    x: toggle.checked !== toggle.mirrored ? parent.width - width - 2 : 2
                    color: "white"
                }
            }
        }
    }
}
