import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// One guarded target's page: the time it gave back, its counts of all time and of the last 24 hours, the
// minutes one let-go credits, and "Remove from list" behind a question.
Rectangle {
    id: root
    objectName: "mindfulPauseAppDetailView"
    property alias app: model.app
    property MindfulPauseAppDetailViewModel viewModel: MindfulPauseAppDetailViewModel { id: model }
    // Reported after the target was removed; the opening screen reloads and closes the page.
    signal removed()
    property bool confirmRemove: false

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)
    function faded(color, alpha) { return Qt.rgba(color.r, color.g, color.b, alpha) }

    color: dark ? Qt.rgba(20 / 255, 20 / 255, 21 / 255, 1) : Qt.rgba(246 / 255, 246 / 255, 247 / 255, 1)

    Connections {
        target: root.viewModel
        function onRemoved() { root.removed() }
    }

    component Row2: Item {
        id: row
        property string label
        property string value
        Layout.fillWidth: true
        implicitHeight: Math.max(rowLabel.implicitHeight, rowValue.implicitHeight)
        Text {
            id: rowLabel
            anchors.left: parent.left
            anchors.right: rowValue.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId(row.label)
            wrapMode: Text.Wrap
            font: Theme.appFont(16, Font.Medium)
            color: root.colors.primaryLabel
        }
        Text {
            id: rowValue
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            textFormat: Text.PlainText
            font: Theme.appFont(16, Font.DemiBold)
            color: root.faded(root.colors.primaryLabel, 0.6)
        }
    }

    component Section: ColumnLayout {
        property string title
        property int triggers
        property int preventions
        Layout.fillWidth: true
        Layout.fillHeight: false
        spacing: 12
        Text { Layout.bottomMargin: -2; text: qsTrId(parent.title).toUpperCase(); font: Theme.appFont(13, Font.DemiBold); color: root.faded(root.colors.primaryLabel, 0.5) }
        Row2 { label: "Times you reached for it"; value: String(parent.triggers) }
        Row2 { label: "Times you walked away"; value: String(parent.preventions) }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        implicitHeight: 1
        color: root.faded(root.colors.primaryLabel, 0.12)
    }

    Basic.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOff

        ColumnLayout {
            x: 20
            width: scroll.availableWidth - 40
            spacing: 20
            Item { implicitHeight: 16 - 20 }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 40
                ColumnLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 4
                    MindfulPauseFigure {
                        objectName: "detailTimeSaved"
                        Layout.alignment: Qt.AlignHCenter
                        text: root.viewModel.timeSavedText
                        size: 52
                        color: root.colors.accentGreen
                    }
                    Text {
                        objectName: "detailTimeSavedWith"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTrId("Time saved with %@").replace("%@", root.viewModel.name)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.appFont(15, Font.Medium)
                        color: root.colors.secondaryLabel
                    }
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: stats.implicitHeight + 52
                ColumnLayout {
                    id: stats
                    anchors.fill: parent
                    anchors.margins: 26
                    spacing: 0
                    Section { title: "All time"; triggers: root.viewModel.allTimeTriggers; preventions: root.viewModel.allTimePreventions }
                    Divider {}
                    Section { title: "Last 24 hours"; triggers: root.viewModel.lastDayTriggers; preventions: root.viewModel.lastDayPreventions }
                    Divider {}
                    Row2 { objectName: "creditRow"; label: "Credited per prevention"; value: root.viewModel.creditText }
                }
            }

            MainCTAButton {
                objectName: "removeButton"
                Layout.fillWidth: true
                title: "Remove from list"
                isEnabled: root.viewModel.canRemove
                backgroundColor: root.dark ? Qt.rgba(27 / 255, 28 / 255, 29 / 255, 1) : "white"
                foregroundColor: "#D93B30"
                padding: 20
                onAction: root.confirmRemove = true
            }
            Item { implicitHeight: 4 }
        }
    }

    // The removal question.
    Rectangle {
        objectName: "removeAlert"
        visible: root.confirmRemove
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 320)
            height: alertColumn.implicitHeight + 40
            radius: 14
            color: root.dark ? Qt.rgba(44 / 255, 44 / 255, 46 / 255, 1) : "white"
            ColumnLayout {
                id: alertColumn
                anchors.fill: parent
                anchors.margins: 20
                spacing: 10
                Text {
                    objectName: "removeAlertTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("Remove %@?").replace("%@", root.viewModel.name)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(15, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("This clears the figures for %@, takes it off your list, and stops pausing it.").replace("%@", root.viewModel.name)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(13, Font.Normal)
                    color: root.colors.primaryLabel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    T.AbstractButton {
                        objectName: "removeCancel"
                        Layout.fillWidth: true
                        implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        onClicked: root.confirmRemove = false
                        background: Rectangle { radius: 8; color: root.faded(root.colors.primaryLabel, 0.08) }
                        contentItem: Text { text: qsTrId("Cancel"); horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: Theme.appFont(13, Font.DemiBold); color: root.colors.primaryLabel }
                    }
                    T.AbstractButton {
                        objectName: "removeConfirm"
                        Layout.fillWidth: true
                        implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            root.confirmRemove = false
                            root.viewModel.remove()
                        }
                        background: Rectangle { radius: 8; color: "#D93B30" }
                        contentItem: Text { text: qsTrId("Remove"); horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font: Theme.appFont(13, Font.DemiBold); color: "white" }
                    }
                }
            }
        }
    }
}
