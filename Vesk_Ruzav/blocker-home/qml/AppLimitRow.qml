import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// One daily time limit in the time-limits list: name and allowance, the weekdays, whether it blocks now,
// its applications and sites, and for a strict limit the strict badge. `limit` is one entry of
// TimeLimitsModel.limits. A tap anywhere (the 12-point margin above included) outside the trailing
// button runs `tapped`; the trailing button (trash, or a lock for a strict limit) runs `deleteTapped`.
Item {
    id: root

    property var limit: ({})

    signal tapped()
    signal deleteTapped()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen
    readonly property color red: Qt.rgba(1, 0.27, 0.23, 1)
    readonly property bool strict: limit.strict === true

    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 12

    MouseArea {
        objectName: "limitRowArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }

    RowLayout {
        id: row
        y: 12
        width: root.width
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                spacing: 4
                Text {
                    objectName: "limitName"
                    Layout.maximumWidth: root.width - 160
                    text: root.limit.name !== undefined ? root.limit.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.appFont(14, Font.DemiBold)
                    color: root.primary
                }
                Text {
                    objectName: "limitAllowance"
                    text: qsTrId("(%@ limit)").replace("%@", root.limit.allowance !== undefined ? root.limit.allowance : "")
                    textFormat: Text.PlainText
                    font: Theme.appFont(12)
                    color: root.faded(0.8)
                }
            }

            Row {
                spacing: 4
                Repeater {
                    model: root.limit.days !== undefined ? root.limit.days : []
                    delegate: Text {
                        required property var modelData
                        text: modelData.letter
                        font: Theme.appFont(10, modelData.on ? Font.Bold : Font.Normal)
                        color: modelData.on ? root.primary : root.faded(0.3)
                    }
                }
            }

            RowLayout {
                spacing: 4
                Rectangle {
                    objectName: "limitStatusDot"
                    Layout.preferredWidth: 6
                    Layout.preferredHeight: 6
                    radius: 3
                    color: root.limit.blocked === true ? root.red : root.green
                }
                Text {
                    objectName: "limitStatus"
                    text: (root.limit.blocked === true ? qsTrId("Blocked") : qsTrId("Monitoring"))
                          + qsTrId(" · %@").replace("%@", root.limit.summary !== undefined ? root.limit.summary : "")
                    textFormat: Text.PlainText
                    font: Theme.appFont(12, Font.DemiBold)
                    color: root.colors.secondaryLabel
                }
            }

            // The targets: application icons, then site chips, in lines that wrap.
            Flow {
                objectName: "limitTargets"
                Layout.fillWidth: true
                Layout.maximumWidth: root.width - 48
                visible: apps.count + sites.count > 0
                Repeater {
                    id: apps
                    model: root.limit.apps !== undefined ? root.limit.apps : []
                    delegate: Item {
                        required property var modelData
                        width: 26; height: 26
                        Accessible.name: modelData.name
                        Image {
                            anchors.fill: parent
                            anchors.margins: 1
                            source: parent.modelData.icon
                            visible: source != ""
                            sourceSize: Qt.size(48, 48)
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 6
                            visible: parent.modelData.icon === ""
                            color: root.faded(0.12)
                            Text {
                                anchors.centerIn: parent
                                text: parent.parent.modelData.name.charAt(0)
                                textFormat: Text.PlainText
                                font: Theme.appFont(11, Font.Bold)
                                color: root.primary
                            }
                        }
                    }
                }
                Repeater {
                    id: sites
                    model: root.limit.sites !== undefined ? root.limit.sites : []
                    delegate: Item {
                        required property var modelData
                        width: chip.width + 4
                        height: 26
                        Rectangle {
                            id: chip
                            anchors.verticalCenter: parent.verticalCenter
                            width: chipRow.implicitWidth + 16
                            height: chipRow.implicitHeight + 6
                            radius: height / 2
                            color: root.colors.cardBackground
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 4
                                EditorSymbol { name: "globe"; pointSize: 11; color: root.faded(0.7) }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.parent.modelData
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(11, Font.Medium)
                                    color: root.faded(0.7)
                                }
                            }
                        }
                    }
                }
            }

            // The strict badge.
            ColumnLayout {
                objectName: "limitStrictBadge"
                visible: root.strict
                spacing: 2
                RowLayout {
                    spacing: 4
                    EditorSymbol { name: "lock.fill"; pointSize: 11; weight: Font.DemiBold; color: root.green }
                    Text {
                        text: qsTrId("Strict Mode")
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.green
                    }
                }
                Text {
                    text: qsTrId("Can't be edited or deleted")
                    font: Theme.appFont(11, Font.Medium)
                    color: root.colors.secondaryLabel
                }
            }
        }

        Item { Layout.fillWidth: true }

        T.AbstractButton {
            objectName: "limitDelete"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Accessible.name: root.strict ? qsTrId("Strict Mode") : qsTrId("Delete")
            onClicked: root.deleteTapped()
            background: GlassCircle {}
            contentItem: Item {
                LimitSymbol {
                    anchors.centerIn: parent
                    name: root.strict ? "lock.fill" : "trash.fill"
                    pointSize: 16
                    color: root.strict ? root.colors.secondaryLabel : root.red
                }
            }
        }
    }
}
