import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The parent's "Add Time Limit" sheet, shown in a card of 780 by 640: a daily limit on the left, the
// child's applications without a limit on the right. It reports through its model's callback and then
// closes its card.
Rectangle {
    id: root

    property UsageLimitSheetModel model: null
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 32
            Layout.bottomMargin: 4
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("Add Time Limit")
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

            ColumnLayout {
                Layout.preferredWidth: 340
                Layout.maximumWidth: 340
                Layout.fillHeight: true
                spacing: 8
                Text {
                    text: qsTrId("Daily limit").toLocaleUpperCase()
                    font: Theme.appFont(12, Font.DemiBold)
                                color: root.colors.secondaryLabel
                }
                UsageLimitDurationGrid {
                    objectName: "addLimitGrid"
                    Layout.fillWidth: true
                    choices: root.model !== null ? root.model.choices : []
                    selectedMinutes: root.model !== null ? root.model.selectedMinutes : 0
                    onChosen: (minutes) => root.model.selectedMinutes = minutes
                }
                Item { Layout.fillHeight: true }
            }

            AppPickerPane {
                // Takes what the left column leaves, whatever its texts measure.
                Layout.preferredWidth: 1
                objectName: "addLimitPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.model !== null ? root.model.pane : null
                footer: Component {
                    MainCTAButton {
                        objectName: "addLimitConfirm"
                        title: root.model.buttonTitle
                        backgroundColor: root.colors.accentGreen
                        foregroundColor: root.onAccent
                        leadingIcon: "timer"
                        onAction: {
                            if (root.model.setLimit())
                                MacCardEnvironment.macCardDismiss()
                        }
                    }
                }
            }
        }
    }

    MacCloseButton { objectName: "addLimitClose" }
}
