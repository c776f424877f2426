import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Websites

// The editor of a block session's website targets, shown in a 720 by 660 card: block or allow only,
// typed sites, and in the blocking mode whole categories with single sites kept open. It edits a
// draft; "Save" hands the block list (its JSON, with the draft's website fields) to `saved` and
// closes the card, the close button closes it and drops the draft.
//
//     WebsitePickerView {
//         targets: editor.viewModel.targets
//         onSaved: (targets) => editor.viewModel.targets = targets
//     }
Rectangle {
    id: root

    // The block list being edited (BlockList JSON); read once, when the picker is made.
    property var targets: ({})
    property WebsitePickerModel viewModel: WebsitePickerModel {}
    signal saved(var targets)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    // The application's green, the same in both appearances, so white reads on it.
    readonly property color accent: Theme.appGreen
    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }
    function dismiss() {
        MacCardEnvironment.macCardDismiss()
    }
    function save() {
        // Allow-only targets with nothing allowed are never handed back.
        if (root.viewModel.warns)
            return
        root.saved(root.viewModel.savedTargets())
        root.dismiss()
    }

    implicitWidth: 720
    implicitHeight: 660
    color: colors.appBackground

    Component.onCompleted: viewModel.open(root.targets)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: title and close.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            Text {
                objectName: "pickerTitle"
                Layout.fillWidth: true
                text: qsTrId("Select Websites")
                font: Theme.appFont(22, Font.Bold)
                color: root.primary
            }
            T.AbstractButton {
                objectName: "pickerClose"
                implicitWidth: 36
                implicitHeight: 36
                Accessible.name: qsTrId("Close")
                onClicked: root.dismiss()
                background: Rectangle { radius: width / 2; color: root.faded(0.08) }
                contentItem: Item {
                    PickerSymbol { anchors.centerIn: parent; name: "xmark"; pointSize: 14; weight: Font.DemiBold; color: root.primary }
                }
            }
        }

        Flickable {
            id: scroll
            objectName: "pickerScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }

            ColumnLayout {
                id: column
                x: 32
                width: scroll.width - 64
                spacing: 16

                // Mode cards.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: [
                            { allowOnly: false, title: qsTrId("Block specific websites"),
                              subtitle: qsTrId("Only the sites you choose are blocked. Everything else works as usual.") },
                            { allowOnly: true, title: qsTrId("Allow only specific websites"),
                              subtitle: qsTrId("Only the sites you choose will open. Every other site is blocked.") }
                        ]
                        T.AbstractButton {
                            id: modeCard
                            objectName: modelData.allowOnly ? "modeAllowOnly" : "modeBlock"
                            readonly property bool selected: root.viewModel.allowOnly === modelData.allowOnly
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            implicitHeight: modeRow.implicitHeight + 32
                            onClicked: root.viewModel.setAllowOnly(modelData.allowOnly)
                            background: ChoiceCardBackground { objectName: "modeCardBackground"; isSelected: modeCard.selected }
                            contentItem: Item {}
                            RowLayout {
                                id: modeRow
                                x: 16; y: 16
                                width: modeCard.width - 32
                                spacing: 12
                                PickerSymbol {
                                    Layout.alignment: Qt.AlignTop
                                    name: modeCard.selected ? "largecircle.fill.circle" : "circle"
                                    pointSize: 20
                                    weight: Font.Medium
                                    color: modeCard.selected ? root.accent : root.faded(0.35)
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.title
                                        wrapMode: Text.WordWrap
                                        font: Theme.appFont(15, Font.Bold)
                                        color: root.primary
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.subtitle
                                        wrapMode: Text.WordWrap
                                        font: Theme.appFont(13, Font.Medium)
                                        color: root.faded(0.6)
                                    }
                                }
                            }
                        }
                    }
                }

                // Domain entry with the dropped-path hint.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    DomainField {
                        id: domainField
                        objectName: "pickerField"
                        Layout.fillWidth: true
                        text: root.viewModel.query
                        cornerRadius: 20
                        onTextEdited: (t) => root.viewModel.query = t
                        onAdd: root.viewModel.addTypedSite()
                    }
                    RowLayout {
                        objectName: "droppedPathHint"
                        visible: root.viewModel.droppedPath
                        Layout.leftMargin: 14
                        spacing: 4
                        PickerSymbol { name: "exclamationmark.triangle.fill"; pointSize: 12; color: "orange" }
                        Text {
                            text: qsTrId("Only whole sites can be blocked")
                            font: Theme.appFont(12, Font.Medium)
                            color: "orange"
                        }
                    }
                }

                // Categories, in the blocking mode.
                ColumnLayout {
                    objectName: "categorySection"
                    visible: !root.viewModel.allowOnly
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        text: qsTrId("Or block a whole category")
                        font: Theme.appFont(13, Font.Bold)
                        color: root.faded(0.6)
                    }
                    // The chips scroll sideways when they do not fit: the side with more chips fades out
                    // and a thin bar under them shows where the visible part lies.
                    Item {
                        objectName: "chipStripFrame"
                        Layout.fillWidth: true
                        implicitHeight: chipStrip.height + (chipBar.visible ? chipBar.height + 6 : 0)
                        readonly property bool overflows: chipStrip.contentWidth > chipStrip.width + 1

                        Flickable {
                            id: chipStrip
                            // Right to left the strip starts at its right end, until the user moves it.
                            property bool moved: false
                            function placeStart() {
                                if (!moved)
                                    contentX = LayoutMirroring.enabled ? Math.max(0, contentWidth - width) : 0
                            }
                            onWidthChanged: placeStart()
                            onContentWidthChanged: placeStart()
                            onMovementStarted: moved = true
                            width: parent.width
                            height: chipRows.implicitHeight
                            contentWidth: chipRows.implicitWidth
                            contentHeight: chipRows.implicitHeight
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Column {
                                id: chipRows
                                spacing: 6
                                readonly property int half: Math.ceil(root.viewModel.chips.length / 2)
                                Repeater {
                                    model: [root.viewModel.chips.slice(0, chipRows.half),
                                            root.viewModel.chips.slice(chipRows.half)]
                                    Row {
                                        // Both rows start at the leading edge, the right one right to left.
                                        x: LayoutMirroring.enabled ? chipRows.width - width : 0
                                        spacing: 6
                                        Repeater {
                                            model: modelData
                                            CategoryChip {
                                                objectName: "chip_" + modelData.nameKey
                                                chip: modelData
                                                onClicked: root.viewModel.toggleChip(modelData.id)
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Rectangle {
                            objectName: "chipFadeLeft"
                            visible: chipStrip.contentX > 1
                            width: 36
                            height: chipStrip.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: root.color }
                                GradientStop { position: 1; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0) }
                            }
                        }
                        Rectangle {
                            objectName: "chipFadeRight"
                            visible: chipStrip.contentX < chipStrip.contentWidth - chipStrip.width - 1
                            x: parent.width - width
                            width: 36
                            height: chipStrip.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0) }
                                GradientStop { position: 1; color: root.color }
                            }
                        }
                        Rectangle {
                            id: chipBar
                            objectName: "chipScrollBar"
                            visible: parent.overflows
                            y: chipStrip.height + 6
                            width: parent.width
                            height: 3
                            radius: 1.5
                            color: root.faded(0.08)
                            Rectangle {
                                height: parent.height
                                radius: parent.radius
                                color: root.faded(0.3)
                                width: Math.max(24, parent.width * chipStrip.width / Math.max(1, chipStrip.contentWidth))
                                x: (parent.width - width) * chipStrip.contentX
                                   / Math.max(1, chipStrip.contentWidth - chipStrip.width)
                            }
                        }
                    }
                }

                // The list card.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: listColumn.implicitHeight + 24
                    GlassCardTint {
                        anchors.fill: parent
                        radius: 20
                        color: root.colors.cardTint
                        Item { anchors.fill: parent }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 20
                        color: "transparent"
                        border.width: 1
                        border.color: root.faded(0.08)
                    }
                    ColumnLayout {
                        id: listColumn
                        x: 10; y: 16
                        width: parent.width - 20
                        spacing: 2

                        Repeater {
                            model: root.viewModel.categoryRows
                            CategoryRow {
                                objectName: "categoryRow_" + modelData.nameKey
                                Layout.fillWidth: true
                                row: modelData
                                expanded: root.viewModel.openCategory === modelData.id
                                viewModel: root.viewModel
                            }
                        }
                        Repeater {
                            model: root.viewModel.sites
                            RowLayout {
                                objectName: "siteRow_" + modelData.domain
                                Layout.fillWidth: true
                                Layout.leftMargin: 8
                                Layout.rightMargin: 8
                                Layout.minimumHeight: 52
                                spacing: 14
                                SiteFavicon { domain: modelData.domain; size: 34 }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.domain
                                    textFormat: Text.PlainText
                                    // Explicit, so that right to left it sits by its icon.
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: Theme.appFont(15, Font.DemiBold)
                                    color: root.primary
                                }
                                RemoveButton {
                                    objectName: "removeSite"
                                    color: root.faded(0.45)
                                    onClicked: root.viewModel.removeSite(modelData.id)
                                }
                            }
                        }
                        ColumnLayout {
                            objectName: "emptyState"
                            visible: root.viewModel.isEmpty
                            Layout.fillWidth: true
                            Layout.topMargin: 32
                            Layout.bottomMargin: 32 - 8
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: root.viewModel.allowOnly ? qsTrId("Nothing allowed yet") : qsTrId("Nothing blocked yet")
                                font: Theme.appFont(15, Font.DemiBold)
                                color: root.primary
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.WordWrap
                                text: root.viewModel.allowOnly
                                      ? qsTrId("Add the websites you need. Everything else will be blocked.")
                                      : qsTrId("Add a website above or pick a category.")
                                font: Theme.appFont(13, Font.Medium)
                                color: root.faded(0.6)
                            }
                        }
                    }
                }
            }
        }

        // Summary bar.
        Rectangle {
            objectName: "summaryBar"
            Layout.fillWidth: true
            implicitHeight: summaryRow.implicitHeight + 36
            color: root.colors.cardBackground
            Rectangle { width: parent.width; height: 1; color: root.faded(0.1) }
            RowLayout {
                id: summaryRow
                x: 32; y: 18
                width: parent.width - 64
                spacing: 16
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "summaryTitle"
                        Layout.fillWidth: true
                        text: !root.viewModel.allowOnly
                              ? qsTrId("%lld websites blocked").replace("%lld", Theme.count(root.viewModel.siteCount))
                              : root.viewModel.warns ? qsTrId("Every website is blocked")
                                                     : qsTrId("Only %lld websites open").replace("%lld", Theme.count(root.viewModel.siteCount))
                        font: Theme.appFont(15, Font.Bold)
                        color: root.viewModel.warns ? "orange" : root.primary
                    }
                    Text {
                        objectName: "summarySubtitle"
                        Layout.fillWidth: true
                        text: !root.viewModel.allowOnly ? qsTrId("Everything else opens normally.")
                              : root.viewModel.warns ? qsTrId("Add at least one website you need.")
                                                     : qsTrId("Everything else is blocked.")
                        font: Theme.appFont(13, Font.Medium)
                        color: root.faded(0.6)
                    }
                }
                T.AbstractButton {
                    id: saveButton
                    objectName: "pickerSave"
                    enabled: !root.viewModel.warns
                    opacity: enabled ? 1 : 0.4
                    leftPadding: 40
                    rightPadding: 40
                    topPadding: 12
                    bottomPadding: 12
                    implicitWidth: saveText.implicitWidth + leftPadding + rightPadding
                    implicitHeight: saveText.implicitHeight + topPadding + bottomPadding
                    onClicked: root.save()
                    background: Rectangle { radius: height / 2; color: root.accent }
                    contentItem: Text {
                        id: saveText
                        text: qsTrId("Save")
                        font: Theme.appFont(16, Font.Bold)
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // The remove button of the site and category rows.
    component RemoveButton: T.AbstractButton {
        property color color
        implicitWidth: 40
        implicitHeight: 40
        Accessible.name: qsTrId("Remove")
        contentItem: Item {
            PickerSymbol { anchors.centerIn: parent; name: "xmark"; pointSize: 13; weight: Font.DemiBold; color: parent.parent.color }
        }
    }

    component CategoryChip: T.AbstractButton {
        id: chipButton
        property var chip
        readonly property bool chosen: chip.chosen
        implicitHeight: 32
        implicitWidth: chipContent.implicitWidth + 24
        background: Rectangle {
            radius: height / 2
            color: chipButton.chosen ? root.accent : root.colors.cardBackground
            border.width: 1
            border.color: root.faded(0.12)
        }
        contentItem: Item {}
        Row {
            id: chipContent
            anchors.centerIn: parent
            spacing: 6
            PickerSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: chipButton.chosen ? "checkmark" : chipButton.chip.symbol
                pointSize: 12
                weight: Font.DemiBold
                color: chipButton.chosen ? "white" : root.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId(chipButton.chip.nameKey)
                font: Theme.appFont(13, Font.DemiBold)
                color: chipButton.chosen ? "white" : root.primary
            }
        }
    }

    component CategoryRow: ColumnLayout {
        id: categoryRow
        property var row
        property bool expanded: false
        property WebsitePickerModel viewModel
        readonly property bool allChecked: row.checkedCount === row.total
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 14
            T.AbstractButton {
                objectName: "categoryHeader"
                Layout.fillWidth: true
                implicitHeight: Math.max(52, headerRow.implicitHeight)
                onClicked: categoryRow.viewModel.toggleOpen(categoryRow.row.id)
                contentItem: Item {}
                RowLayout {
                    id: headerRow
                    anchors.fill: parent
                    spacing: 14
                    Rectangle {
                        implicitWidth: 34
                        implicitHeight: 34
                        radius: 10
                        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.15)
                        PickerSymbol {
                            anchors.centerIn: parent
                            name: categoryRow.row.symbol
                            pointSize: 15
                            weight: Font.DemiBold
                            color: root.accent
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId(categoryRow.row.nameKey)
                            font: Theme.appFont(15, Font.DemiBold)
                            color: root.primary
                        }
                        Row {
                            spacing: 4
                            Text {
                                objectName: "categoryCount"
                                text: categoryRow.allChecked
                                      ? qsTrId("%lld websites").replace("%lld", Theme.count(categoryRow.row.total))
                                      : qsTrId("%lld of %lld websites").replace("%lld", Theme.count(categoryRow.row.checkedCount))
                                                                       .replace("%lld", Theme.count(categoryRow.row.total))
                                font: Theme.appFont(13)
                                color: root.faded(0.5)
                            }
                            Text { text: "·"; font: Theme.appFont(13); color: root.faded(0.5) }
                            Text {
                                objectName: "categoryHint"
                                text: categoryRow.expanded ? qsTrId("Tap to collapse") : qsTrId("Tap to expand")
                                font: Theme.appFont(13)
                                color: root.faded(0.5)
                            }
                        }
                    }
                }
            }
            RemoveButton {
                objectName: "removeCategory"
                color: root.faded(0.45)
                onClicked: categoryRow.viewModel.removeCategory(categoryRow.row.id)
            }
        }

        ColumnLayout {
            objectName: "categoryPanel"
            visible: categoryRow.expanded
            Layout.fillWidth: true
            Layout.leftMargin: 56
            Layout.rightMargin: 12
            Layout.bottomMargin: 14
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Uncheck any site you still need.")
                    wrapMode: Text.WordWrap
                    font: Theme.appFont(13)
                    color: root.faded(0.5)
                }
                T.AbstractButton {
                    id: bulkButton
                    objectName: "bulkButton"
                    implicitWidth: bulkText.implicitWidth
                    implicitHeight: bulkText.implicitHeight
                    onClicked: categoryRow.viewModel.bulkToggle(categoryRow.row.id)
                    contentItem: Text {
                        id: bulkText
                        text: categoryRow.allChecked ? qsTrId("Clear all")
                                                     : qsTrId("Block all %lld").replace("%lld", Theme.count(categoryRow.row.total))
                        font: Theme.appFont(13, Font.Bold)
                        color: root.accent
                    }
                }
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: categoryRow.expanded ? categoryRow.row.sites : []
                    T.AbstractButton {
                        id: check
                        objectName: "check_" + modelData.domain
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 10
                        implicitHeight: Math.max(36, checkRow.implicitHeight)
                        onClicked: categoryRow.viewModel.toggleSite(categoryRow.row.id, modelData.domain)
                        contentItem: Item {}
                        RowLayout {
                            id: checkRow
                            anchors.fill: parent
                            spacing: 10
                            PickerSymbol {
                                name: modelData.checked ? "checkmark.square.fill" : "square"
                                pointSize: 16
                                color: modelData.checked ? root.accent : root.faded(0.35)
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.domain
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.appFont(14, Font.Medium)
                                color: modelData.checked ? root.primary : root.faded(0.5)
                            }
                        }
                    }
                }
            }
        }
    }
}
