import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One guard's row of the toggle sheet: its icon, title and detail (the lock caption while locked) and
// its switch. The switch shows `isOn` and reports a move through `changeRequested`; it never flips by
// itself, so a change waiting for the PIN keeps showing the old value.
Rectangle {
    id: root

    property var guard: ({})
    property bool isOn: false
    property bool isLocked: false
    property string lockCaption: ""
    signal changeRequested(bool on)

    implicitHeight: rowLayout.implicitHeight + 24
    radius: 20
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.2)

    RowLayout {
        id: rowLayout
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        RuzavIcon { guard: root.guard; size: 24; color: "white" }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 4
                Text {
                    objectName: "ruzavRowTitle"
                    text: qsTrId(root.guard.title !== undefined ? root.guard.title : "")
                    textFormat: Text.PlainText
                    font: Theme.appFont(15, Font.Bold)
                    color: "white"
                }
                RuzavSymbol {
                    visible: root.isLocked
                    name: "lock.fill"
                    pointSize: 11
                    weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
            Text {
                objectName: "ruzavRowDetail"
                Layout.fillWidth: true
                text: root.isLocked ? qsTrId(root.lockCaption)
                                    : qsTrId(root.guard.detail !== undefined ? root.guard.detail : "")
                textFormat: Text.PlainText
                font: Theme.appFont(13)
                color: Qt.rgba(1, 1, 1, 0.6)
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        T.AbstractButton {
            id: toggle
            objectName: "ruzavSwitch_" + (root.guard.id !== undefined ? root.guard.id : "")
            implicitWidth: 51
            implicitHeight: 31
            scale: 0.8
            focusPolicy: Qt.NoFocus
            enabled: !root.isLocked
            Accessible.role: Accessible.CheckBox
            Accessible.checked: root.isOn
            Accessible.name: qsTrId(root.guard.title !== undefined ? root.guard.title : "")
            onClicked: root.changeRequested(!root.isOn)

            background: Rectangle {
                radius: height / 2
                color: root.isOn ? Theme.appGreen : Qt.rgba(1, 1, 1, 0.22)
                Rectangle {
                    width: parent.height - 4
                    height: width
                    radius: width / 2
                    y: 2
                    x: (root.isOn !== toggle.mirrored) ? parent.width - width - 2 : 2
                    color: "white"
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
        }
    }
}
