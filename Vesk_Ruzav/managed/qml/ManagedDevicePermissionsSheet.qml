import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The permissions sheet of the managed device screen: the four setup steps in their fixed order, each
// with a green check mark when done and an orange "Off" otherwise, and the time of the phone's last
// report. Nothing in it reacts to clicks.
Rectangle {
    id: root

    required property var screen

    readonly property var colors: Theme.palette(root)
    readonly property color orange: "#FF9500"

    function ageText(age) {
        return age.key === undefined ? "" : qsTrId(age.key).replace("%lld", Theme.count(age.count))
    }

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        ManagedCardHeader {
            Layout.fillWidth: true
            title: qsTrId("Permissions")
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
                    model: root.screen.setupSteps
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "stepRow" + index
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
                        RowLayout {
                            id: entryContent
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "stepTitle"
                                    Layout.fillWidth: true
                                    text: qsTrId(entry.modelData.title)
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(16, Font.Bold)
                                    color: root.colors.primaryLabel
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: qsTrId(entry.modelData.detail)
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(13, Font.Medium)
                                    color: root.colors.secondaryLabel
                                    wrapMode: Text.Wrap
                                }
                            }
                            Item {
                                implicitWidth: entry.modelData.on ? 26 : offCapsule.implicitWidth
                                implicitHeight: Math.max(26, offCapsule.implicitHeight)
                                DrawnSymbol {
                                    objectName: "stepOn"
                                    visible: entry.modelData.on
                                    anchors.centerIn: parent
                                    width: 26
                                    height: 26
                                    name: "checkmark.circle.fill"
                                    pointSize: 22
                                    weight: Font.Medium
                                    color: Theme.appGreen
                                    knockoutColor: "white"
                                }
                                Rectangle {
                                    id: offCapsule
                                    objectName: "stepOff"
                                    visible: !entry.modelData.on
                                    anchors.centerIn: parent
                                    implicitWidth: offText.implicitWidth + 20
                                    implicitHeight: offText.implicitHeight + 10
                                    radius: height / 2
                                    color: Qt.rgba(1, 0.584, 0, 0.2)
                                    Text {
                                        id: offText
                                        anchors.centerIn: parent
                                        text: qsTrId("Off")
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(12, Font.Bold)
                                        color: root.orange
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Text {
            objectName: "lastReport"
            visible: root.screen.lastReport.key !== undefined
            Layout.alignment: Qt.AlignHCenter
            text: visible ? qsTrId("Last report: ") + root.ageText(root.screen.lastReport) : ""
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Medium)
            color: root.colors.secondaryLabel
        }

        Item { Layout.fillHeight: true }
    }
}
