import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The parent's quick-block sheet, shown in a card of 780 by 640: the mode tiles and their details on
// the left, the child's applications on the right with the confirm button for the chosen one. It
// reports through its model's callback and then closes its card.
//
//     AppSelectorSheet { model: quickBlock }
Rectangle {
    id: root

    property AppSelectorSheetModel model: null
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"
    readonly property var modeColors: [colors.accentGreen, "#FF3B30", "#007AFF"]

    color: colors.appBackground

    component SectionLabel: Text {
        font: Theme.appFont(12, Font.DemiBold)
        color: root.colors.secondaryLabel
    }

    component BlockingModeButton: T.AbstractButton {
        id: tile
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property var mode: ({})
        property bool isSelected: false
        readonly property color ink: isSelected ? root.onAccent : root.colors.primaryLabel
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        focusPolicy: Qt.NoFocus
        topPadding: 10
        bottomPadding: 10
        leftPadding: 6
        rightPadding: 6
        Accessible.name: mode.title
        Accessible.selected: isSelected
        contentItem: ColumnLayout {
            spacing: 2
            ParentSheetSymbol {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 2
                name: tile.mode.symbol
                pointSize: 18
                color: tile.ink
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: tile.mode.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.appFont(15, Font.DemiBold)
                color: tile.ink
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: tile.mode.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.appFont(12, Font.Medium)
                color: tile.isSelected ? root.onAccent : root.colors.secondaryLabel
            }
        }
        background: Rectangle {
            radius: 18
            color: tile.isSelected ? root.colors.accentGreen : root.colors.cardBackground
        }
    }

    component DurationChip: T.AbstractButton {
        id: chip
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property string label
        property bool isSelected: false
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.minimumWidth: 10
        focusPolicy: Qt.NoFocus
        topPadding: 8
        bottomPadding: 8
        leftPadding: 4
        rightPadding: 4
        Accessible.name: label
        Accessible.selected: isSelected
        contentItem: Text {
            text: chip.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.appFont(14, Font.Medium)
            color: chip.isSelected ? root.onAccent : root.colors.primaryLabel
        }
        background: Rectangle {
            radius: height / 2
            color: chip.isSelected ? root.colors.accentGreen : root.colors.cardBackground
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            objectName: "quickBlockTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 32
            Layout.bottomMargin: 4
            horizontalAlignment: Text.AlignLeft
            text: root.model !== null ? root.model.title : ""
            textFormat: Text.PlainText
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            spacing: 16

            // Mode and its details.
            ColumnLayout {
                Layout.preferredWidth: 340
                Layout.maximumWidth: 340
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    SectionLabel { text: qsTrId("Blocking Mode").toLocaleUpperCase() }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            // A count: a binding evaluated again keeps the tiles.
                            model: root.model !== null ? root.model.modes.length : 0
                            delegate: BlockingModeButton {
                                required property int index
                                readonly property var modelData: root.model.modes[index]
                                objectName: "quickBlockMode_" + modelData.title
                                mode: modelData
                                isSelected: root.model.blockingMode === index
                                onClicked: root.model.blockingMode = index
                            }
                        }
                    }
                }

                ScheduleControls {
                    objectName: "quickBlockSchedule"
                    visible: root.model !== null && root.model.blockingMode === 2
                    Layout.fillWidth: true
                    draft: root.model !== null ? root.model.draft : null
                }

                ColumnLayout {
                    visible: root.model !== null && root.model.blockingMode === 0
                    Layout.fillWidth: true
                    spacing: 8
                    SectionLabel { text: qsTrId("Duration").toLocaleUpperCase() }
                    GridLayout {
                        objectName: "quickBlockDurations"
                        Layout.fillWidth: true
                        columns: 4
                        rowSpacing: 8
                        columnSpacing: 8
                        Repeater {
                            model: root.model !== null ? root.model.durations.length : 0
                            delegate: DurationChip {
                                required property int index
                                readonly property var modelData: root.model.durations[index]
                                objectName: "quickBlockDuration_" + modelData.minutes
                                label: modelData.label
                                isSelected: root.model.selectedDuration === modelData.minutes
                                onClicked: root.model.selectedDuration = modelData.minutes
                            }
                        }
                    }
                }

                Item { Layout.fillHeight: true }
            }

            AppPickerPane {
                // Takes what the left column leaves, whatever its texts measure.
                Layout.preferredWidth: 1
                objectName: "quickBlockPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.model !== null ? root.model.pane : null
                footer: Component {
                    MainCTAButton {
                        objectName: "quickBlockConfirm"
                        title: ""
                        verbatimTitle: root.model.confirmTitle
                        isEnabled: root.model.canConfirm
                        backgroundColor: root.modeColors[root.model.blockingMode]
                        foregroundColor: root.model.blockingMode === 0 ? root.onAccent : "white"
                        // The kit draws the symbols it has.
                        leadingIcon: root.model.confirmSymbol
                        onAction: {
                            if (root.model.confirm())
                                MacCardEnvironment.macCardDismiss()
                        }
                    }
                }
            }
        }
    }

    MacCloseButton { objectName: "quickBlockClose" }
}
