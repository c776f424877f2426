import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The plain website card of a websites block: the block's domains with a remove button each, a field
// to add one, and Save. It edits a copy; Save hands the copy to `saved` and closes the card, the close
// button closes it without a word.
//
//     BlockWebsitesCard {
//         sites: editor.sites                        // the domains to start from
//         cleanDomain: (text) => editor.cleanDomain(text)
//         onSaved: (sites) => editor.sites = sites
//     }
Rectangle {
    id: root

    property var sites: []
    // Turns a typed address into the domain stored ("" for none).
    property var cleanDomain: function (text) { return text.trim().toLowerCase() }
    signal saved(var sites)

    property var draft: []
    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    color: colors.appBackground
    Component.onCompleted: draft = root.sites.slice()

    function add() {
        const domain = root.cleanDomain(field.text)
        if (domain === "" || draft.indexOf(domain) >= 0)
            return
        draft = draft.concat([domain])
        field.text = ""
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 14

        Text {
            text: qsTrId("Select Websites")
            font: Theme.appFont(22, Font.Bold)
            color: root.primary
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Basic.TextField {
                id: field
                objectName: "websitesCardField"
                Layout.fillWidth: true
                placeholderText: qsTrId("example.com")
                font: Theme.appFont(15, Font.Medium)
                color: root.primary
                onAccepted: root.add()
                background: Rectangle { radius: 12; color: root.colors.cardBackground }
            }
            StepButton {
                objectName: "websitesCardAdd"
                icon: "plus"
                label: qsTrId("Add")
                small: true
                onAction: root.add()
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: list.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: list
                width: parent.width
                spacing: 6
                Text {
                    visible: root.draft.length === 0
                    text: qsTrId("No websites yet.")
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
                }
                Repeater {
                    model: root.draft
                    delegate: Item {
                        required property string modelData
                        required property int index
                        width: list.width
                        height: 44
                        Rectangle { anchors.fill: parent; radius: 12; color: root.colors.cardBackground }
                        Text {
                            objectName: "websitesCardSite" + parent.index
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.right: remove.left
                            text: parent.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.appFont(15, Font.Medium)
                            color: root.primary
                        }
                        StepButton {
                            id: remove
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "xmark"
                            label: qsTrId("Remove")
                            small: true
                            onAction: {
                                const next = root.draft.slice()
                                next.splice(parent.index, 1)
                                root.draft = next
                            }
                        }
                    }
                }
            }
        }

        SaveButton {
            objectName: "websitesCardSave"
            Layout.alignment: Qt.AlignRight
            label: "Save"
            onAction: {
                root.saved(root.draft.slice())
                MacCardEnvironment.macCardDismiss()
            }
        }
    }

    MacCloseButton { objectName: "websitesCardClose" }
}
