import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Managed

// The website rules or the app rules of a managed phone: a warning while the kind's protection is not
// running on the phone, tiles that start a new rule of a kind, and a card per rule that opens it in the
// editor. Pushed by the device screen, which passes the model and what the back button does.
//
// It shows the PIN pad of the model's gate itself unless `hostsPinGate` is false (a host that already
// shows the pad of the same gate).
//
//     ManagedBlockerView { model: screen.blocker; backAction: () => screen.pop() }
Rectangle {
    id: root

    property ManagedBlockerModel model: null
    property var backAction: null
    property bool hostsPinGate: true

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property bool websites: model !== null && model.isWebsites

    color: colors.appBackground

    MacScreenTitle {
        anchors.fill: parent
        title: root.model !== null ? root.model.title : ""
        showsBack: true
        backAction: root.backAction

        Flickable {
            id: scroll
            objectName: "managedBlockerScroll"
            anchors.fill: parent
            visible: root.model !== null && root.model.hasDevice
            contentWidth: width
            contentHeight: content.implicitHeight + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            enabled: root.model !== null && !root.model.isSaving
            opacity: enabled ? 1 : 0.6
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

            ColumnLayout {
                id: content
                x: 20
                width: scroll.width - 40
                spacing: 12

                ManagedCard {
                    objectName: "managedBlockerWarning"
                    visible: root.model !== null && root.model.warning !== ""
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: root.model !== null ? root.model.warning : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.appFont(14, Font.DemiBold)
                        color: "#FF9500"
                    }
                }

                Text {
                    text: qsTrId("Create New")
                    font: Theme.appFont(17, Font.Bold)
                    color: root.primary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: root.model !== null ? root.model.kindTiles : []
                        T.AbstractButton {
                            id: tile
                            required property var modelData
                            objectName: "managedKindTile_" + modelData.icon
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: tileColumn.implicitHeight + 28
                            focusPolicy: Qt.NoFocus
                            Accessible.name: modelData.title
                            onClicked: root.model.startNew(modelData.index)
                            background: GlassCard {}
                            contentItem: Item {
                                ColumnLayout {
                                    id: tileColumn
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.margins: 14
                                    spacing: 10
                                    SymbolCircle {
                                        name: tile.modelData.icon
                                        size: 40
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            Layout.fillWidth: true
                                            text: tile.modelData.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignLeft
                                            font: Theme.appFont(16, Font.Bold)
                                            color: root.primary
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            text: tile.modelData.subtitle
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignLeft
                                            font: Theme.appFont(13, Font.Medium)
                                            color: root.colors.secondaryLabel
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.topMargin: 8
                    spacing: 8
                    Text {
                        text: qsTrId("Your rules")
                        font: Theme.appFont(17, Font.Bold)
                        color: root.primary
                    }
                    Rectangle {
                        objectName: "managedRuleCount"
                        implicitWidth: countText.implicitWidth + 16
                        implicitHeight: countText.implicitHeight + 4
                        radius: 8
                        color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
                        Text {
                            id: countText
                            objectName: "managedRuleCountText"
                            anchors.centerIn: parent
                            text: root.model !== null ? Theme.localeDigits(String(root.model.ruleCount)) : ""
                            font: Theme.appFont(15, Font.DemiBold)
                            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
                        }
                    }
                }

                Text {
                    objectName: "managedBlockerEmpty"
                    visible: root.model !== null && root.model.ruleCount === 0
                    text: qsTrId("No rules yet. Create one above.")
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.secondaryLabel
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    columnSpacing: 8
                    rowSpacing: 8
                    Repeater {
                        model: root.model !== null ? root.model.rows : []
                        ManagedBlockerRuleCard {
                            required property var modelData
                            objectName: "managedRule_" + modelData.key
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            row: modelData
                            isWebsite: root.websites
                            onOpen: root.model.startEdit(modelData.key)
                        }
                    }
                }
            }
        }
    }

    MacCardCover {
        id: editorCover
        size: Qt.size(640, 660)
        card: Component {
            ManagedRuleEditor { editor: root.model !== null ? root.model.editor : null }
        }
        onDismiss: {
            if (root.model !== null && root.model.editor !== null)
                root.model.editor.close()
        }
    }
    Connections {
        target: root.model
        function onEditorChanged() {
            editorCover.isPresented = root.model.editor !== null
        }
    }

    PinGateCover { gate: root.hostsPinGate && root.model !== null ? root.model.pinGate : null }

    ManagedPickerAlert {
        anchors.fill: parent
        shown: root.model !== null && root.model.failureText !== ""
        title: qsTrId("Error")
        message: root.model !== null ? root.model.failureText : ""
        onClosed: root.model.clearFailure()
    }
}
