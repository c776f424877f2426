import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The searchable single choice among a child device's applications, with a footer shown for the
// chosen one (the owner's confirm button). Names come from the child's device: plain text.
//
//     AppPickerPane { model: sheet.pane; footer: Component { MainCTAButton { ... } } }
ColumnLayout {
    id: root

    property AppPickerPaneModel model: null
    property Component footer: null
    readonly property var colors: Theme.palette(root)
    readonly property var rows: model !== null ? model.rows : []
    readonly property bool searching: model !== null && model.searchText !== ""

    spacing: 0
    // A footer that has just appeared, before the layout places it, stays inside the pane.
    clip: true

    component AppSelectionRowView: T.AbstractButton {
        id: row
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property var app: ({})
        property bool isSelected: false
        focusPolicy: Qt.NoFocus
        leftPadding: 16
        rightPadding: 16
        topPadding: 10
        bottomPadding: 10
        Accessible.name: app.name
        Accessible.selected: isSelected
        // The rows lie on the list's rounded surface.
        background: Item {}
        contentItem: RowLayout {
            spacing: 12
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g,
                               root.colors.secondaryLabel.b, 0.18)
                Text {
                    anchors.centerIn: parent
                    text: row.app.initial
                    textFormat: Text.PlainText
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.app.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            DrawnSymbol {
                objectName: "paneMark_" + row.app.packageName
                name: row.isSelected ? "checkmark.circle.fill" : "circle"
                pointSize: 20
                color: row.isSelected ? root.colors.accentGreen : root.colors.secondaryLabel
                opacity: row.isSelected ? 1 : 0.35
                knockoutColor: "white"
            }
        }
    }

    // Search field.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: searchRow.implicitHeight + 24
        radius: 26
        color: root.colors.cardBackground
        RowLayout {
            id: searchRow
            anchors.fill: parent
            anchors.margins: 12
            DrawnSymbol { name: "magnifyingglass"; pointSize: 15; color: root.colors.secondaryLabel }
            Basic.TextField {
                objectName: "paneSearch"
                Layout.fillWidth: true
                text: root.model !== null ? root.model.searchText : ""
                placeholderText: qsTrId("Search apps...")
                placeholderTextColor: root.colors.secondaryLabel
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                font: Theme.appFont(15, Font.Normal)
                color: root.colors.primaryLabel
                background: null
                padding: 0
                onTextEdited: root.model.searchText = text
            }
            T.AbstractButton {
                objectName: "paneSearchClear"
                visible: root.searching
                implicitWidth: 20
                implicitHeight: 20
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.model.searchText = ""
                contentItem: DrawnSymbol { name: "xmark.circle.fill"; pointSize: 15; color: root.colors.secondaryLabel }
            }
        }
    }

    // Status.
    Text {
        objectName: "paneStatus"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        textFormat: Text.PlainText
        readonly property bool chosen: root.model !== null && root.model.hasSelection
        text: chosen ? qsTrId("%@ selected").replace("%@", () => root.model.selectedName) : qsTrId("No app selected")
        font: Theme.appFont(16, chosen ? Font.DemiBold : Font.Medium)
        color: chosen ? root.colors.accentGreen : root.colors.secondaryLabel
    }

    // The list.
    Flickable {
        id: list
        objectName: "paneList"
        visible: root.rows.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: width
        contentHeight: listBox.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            id: listBox
            width: list.width
            height: listColumn.implicitHeight
            radius: 26
            color: root.colors.cardBackground
            clip: true
            Column {
                id: listColumn
                width: parent.width
                Repeater {
                    model: root.rows
                    delegate: Column {
                        id: entry
                        required property var modelData
                        width: listColumn.width
                        AppSelectionRowView {
                            objectName: "paneApp_" + entry.modelData.packageName
                            width: parent.width
                            app: entry.modelData
                            isSelected: entry.modelData.selected
                            onClicked: root.model.toggle(entry.modelData.packageName)
                        }
                        Rectangle {
                            objectName: "paneDivider"
                            visible: !entry.modelData.last
                            x: entry.LayoutMirroring.enabled ? 16 : 64
                            width: parent.width - 80
                            height: 1
                            color: root.colors.secondaryLabel
                            opacity: 0.25
                        }
                    }
                }
            }
        }
    }

    // Nothing to list.
    ColumnLayout {
        objectName: "paneEmpty"
        visible: root.rows.length === 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 16
        spacing: 16
        Item { Layout.fillHeight: true }
        ParentSheetSymbol {
            Layout.alignment: Qt.AlignHCenter
            name: "app.badge.fill"
            pointSize: 48
            color: root.colors.secondaryLabel
            opacity: 0.5
        }
        Text {
            objectName: "paneEmptyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: root.searching ? qsTrId("No apps found") : qsTrId("No apps available")
            font: Theme.appFont(17, Font.DemiBold)
            color: root.colors.secondaryLabel
        }
        Text {
            visible: root.searching
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("Try a different search term")
            font: Theme.appFont(15, Font.Normal)
            color: root.colors.secondaryLabel
            opacity: 0.7
        }
        Item { Layout.fillHeight: true }
    }

    // The footer for the chosen application.
    Loader {
        objectName: "paneFooter"
        Layout.fillWidth: true
        // The footer takes the pane's width; it does not widen the pane.
        Layout.preferredWidth: 0
        Layout.topMargin: 8
        Layout.bottomMargin: 16
        active: root.model !== null && root.model.hasSelection && root.footer !== null
        visible: active
        sourceComponent: root.footer
    }
}
