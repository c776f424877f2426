import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Websites

// The editor of a daily time limit's websites, shown in a 720 by 660 card: the domain field, one row per
// site and "Save" / "Cancel". It edits a draft; "Save" hands the domains to `saved` and closes the card,
// "Cancel" closes it and drops the draft.
//
//     SitePickerView {
//         sites: sheet.sites
//         onSaved: (sites) => sheet.sites = sites
//     }
Rectangle {
    id: root

    // The domains being edited; read once, when the picker is made.
    property var sites: []
    property SitePickerModel viewModel: SitePickerModel {}
    signal saved(var sites)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color appGreen: Theme.appGreen

    implicitWidth: 720
    implicitHeight: 660
    color: colors.appBackground

    Component.onCompleted: viewModel.open(root.sites)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 12

            DomainField {
                objectName: "siteField"
                Layout.fillWidth: true
                text: root.viewModel.typed
                cornerRadius: 14
                onTextEdited: (t) => root.viewModel.typed = t
                onAdd: root.viewModel.add()
            }

            Rectangle {
                objectName: "siteList"
                visible: root.viewModel.draft.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: rows.implicitHeight
                color: "transparent"
                clip: true

                Flickable {
                    id: list
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: rows.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }
                    Column {
                        id: rows
                        width: list.width
                        spacing: 1
                        Repeater {
                            model: root.viewModel.draft
                            ItemRow {
                                objectName: "siteRow_" + modelData
                                width: rows.width
                                hasRemove: true
                                onRemove: root.viewModel.remove(modelData)
                                SiteFavicon { domain: modelData; size: 26 }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(15, Font.Medium)
                                    color: root.primary
                                }
                            }
                        }
                    }
                }
                // The rounded corners of the list: the window colour laid over the corners outside a
                // radius of 26.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -26
                    radius: 52
                    color: "transparent"
                    border.width: 26
                    border.color: root.color
                }
            }

            Rectangle {
                objectName: "noSites"
                visible: root.viewModel.draft.length === 0
                Layout.fillWidth: true
                implicitHeight: noSitesText.implicitHeight + 32
                radius: 26
                color: root.colors.cardBackground
                Text {
                    id: noSitesText
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("No Websites Selected")
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.primary
                }
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            T.AbstractButton {
                objectName: "siteSave"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: saveText.implicitHeight + 24
                onClicked: {
                    root.saved(root.viewModel.draft)
                    MacCardEnvironment.macCardDismiss()
                }
                background: Rectangle { radius: height / 2; color: root.appGreen }
                contentItem: Text {
                    id: saveText
                    text: qsTrId("Save")
                    font: Theme.appFont(18, Font.Bold)
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            T.AbstractButton {
                objectName: "siteCancel"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 8
                implicitHeight: cancelText.implicitHeight + 24
                onClicked: MacCardEnvironment.macCardDismiss()
                contentItem: Text {
                    id: cancelText
                    text: qsTrId("Cancel")
                    font: Theme.appFont(15, Font.Medium)
                    color: root.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
