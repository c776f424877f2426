import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Managed

// One rule of the blocker list: its state pill, title, schedule line, the limit setup note and its items'
// icons. A click opens the rule in the editor.
//
//     ManagedBlockerRuleCard { row: modelData; isWebsite: true; onOpen: model.startEdit(row.key) }
T.AbstractButton {
    id: root

    property var row: ({})
    property bool isWebsite: true

    signal open()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    implicitHeight: Math.max(112, column.implicitHeight + 28)
    focusPolicy: Qt.NoFocus
    Accessible.name: root.row.title
    Accessible.description: root.row.pill
    onClicked: root.open()

    background: GlassCard {}

    contentItem: Item {
        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
            spacing: 6

            Rectangle {
                objectName: "managedRulePill"
                Layout.alignment: Qt.AlignLeft
                implicitWidth: pillText.implicitWidth + 20
                implicitHeight: pillText.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: root.row.pill
                    textFormat: Text.PlainText
                    font: Theme.appFont(12, Font.DemiBold)
                    color: root.primary
                }
            }
            Text {
                objectName: "managedRuleTitle"
                Layout.fillWidth: true
                text: root.row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(16, Font.Bold)
                color: root.primary
            }
            Text {
                visible: root.row.schedule !== ""
                Layout.fillWidth: true
                text: root.row.schedule
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(13, Font.Medium)
                color: root.colors.secondaryLabel
            }
            Text {
                visible: root.row.showsLimitNote
                Layout.fillWidth: true
                text: qsTrId("Finish setup on the child's device to start time limits.")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(13, Font.Medium)
                color: root.colors.secondaryLabel
            }
            Item { implicitHeight: 6 }
            ManagedIconStack {
                Layout.alignment: Qt.AlignLeft
                values: root.row.items
                apps: !root.isWebsite
                size: 28
            }
        }
    }
}
