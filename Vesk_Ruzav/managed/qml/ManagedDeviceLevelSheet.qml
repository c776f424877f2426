import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The level sheet of the managed device screen: the four Safe Internet levels, the policy's level with
// the green check mark. A row hands its key to the screen (`chooseLevel`), which closes the sheet and
// applies another level once the sheet has gone.
Rectangle {
    id: root

    required property var screen

    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ManagedCardHeader {
            Layout.fillWidth: true
            title: qsTrId("Safe Internet")
        }

        GlassCard {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: rows.implicitHeight + 44

            ColumnLayout {
                id: rows
                anchors.fill: parent
                anchors.margins: 22
                spacing: 12

                Repeater {
                    model: root.screen.levels
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        implicitHeight: (entry.index > 0 ? 13 : 0) + entryContent.implicitHeight

                        Rectangle {
                            visible: entry.index > 0
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            height: 1
                            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                           root.colors.primaryLabel.b, 0.12)
                        }
                        Item {
                            id: entryContent
                            objectName: "levelRow_" + entry.modelData.key
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            implicitHeight: row.implicitHeight
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTrId(entry.modelData.title)

                            RowLayout {
                                id: row
                                anchors.fill: parent
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: qsTrId(entry.modelData.title)
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(16, Font.Bold)
                                        color: root.colors.primaryLabel
                                        wrapMode: Text.Wrap
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: qsTrId(entry.modelData.subtitle)
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(14, Font.DemiBold)
                                        color: root.colors.primaryLabel
                                        opacity: 0.6
                                        wrapMode: Text.Wrap
                                    }
                                }
                                DrawnSymbol {
                                    objectName: "levelMark_" + entry.modelData.key
                                    Layout.preferredWidth: 26
                                    Layout.preferredHeight: 26
                                    name: entry.modelData.selected ? "checkmark.circle.fill" : "circle"
                                    pointSize: 22
                                    weight: Font.Medium
                                    color: entry.modelData.selected
                                           ? Theme.appGreen
                                           : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                     root.colors.primaryLabel.b, 0.3)
                                    knockoutColor: "white"
                                }
                            }
                            TapHandler {
                                onTapped: root.screen.chooseLevel(entry.modelData.key)
                            }
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
