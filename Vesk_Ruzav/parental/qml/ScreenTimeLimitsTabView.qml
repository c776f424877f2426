import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.Parental

// The "Time" tab of the selected child device: the screen-time limits' card with its switch and
// "Add Apps" (a daily limit for one of the child's applications that has neither a limit nor a block
// in force), and the list of limits, each opening its edit card and removable after a question.
// Turning the switch off writes the feature off and keeps every limit (they hold again when it is
// turned back on). Every change goes to the device editor, which asks the PIN before a limit goes or
// the switch turns off.
//
// Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    id: root
    objectName: "ScreenTimeLimitsTabView"

    property var viewModel: null

    readonly property string featureId: "usage_limit_blocker"
    readonly property bool featureOn: viewModel !== null && viewModel.featureStates[featureId] === true
    readonly property var limits: viewModel !== null ? viewModel.usageLimitItems : []
    readonly property var installedApps: viewModel !== null ? viewModel.device.installedApps : []
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 20

        UsageLimitToggleCard {
            Layout.fillWidth: true
            isEnabled: root.featureOn
            limitCount: root.limits.length
            onToggled: (on) => {
                if (root.viewModel === null)
                    return
                if (on)
                    root.viewModel.requestToggleFeature(root.featureId, true)
                else
                    root.viewModel.requestDisableUsageLimits()
            }
            onAddApps: addLimit.isPresented = true
        }

        ColumnLayout {
            objectName: "usageLimitSection"
            visible: root.featureOn && root.limits.length > 0
            Layout.fillWidth: true
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTrId("Apps with Limits")
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Rectangle {
                    implicitWidth: countText.implicitWidth + 16
                    implicitHeight: countText.implicitHeight + 8
                    radius: 6
                    color: tint.cardSurface
                    border.width: 1
                    border.color: tint.divider
                    Text {
                        id: countText
                        objectName: "usageLimitCount"
                        anchors.centerIn: parent
                        text: qsTrId("%lld").replace("%lld", Theme.count(root.limits.length))
                        font: Theme.appFont(12, Font.Medium)
                        color: root.colors.primaryLabel
                    }
                }
                Item { Layout.fillWidth: true }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: list.implicitHeight + 16
                GlassCard { anchors.fill: parent }
                ColumnLayout {
                    id: list
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    spacing: 0
                    Repeater {
                        model: root.featureOn ? root.limits : []
                        delegate: ColumnLayout {
                            id: entry
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            UsageLimitRow {
                                Layout.fillWidth: true
                                item: entry.modelData
                                installedApps: root.installedApps
                                onTapped: editLimit.item = entry.modelData
                                onRemove: {
                                    if (root.viewModel !== null)
                                        root.viewModel.requestRemoveUsageLimit(entry.modelData.value)
                                }
                            }
                            Rectangle {
                                objectName: "usageLimitDivider"
                                visible: entry.index < root.limits.length - 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 20
                                Layout.rightMargin: 20
                                Layout.topMargin: 4
                                Layout.bottomMargin: 4
                                implicitHeight: 1
                                color: tint.divider
                            }
                        }
                    }
                }
            }
        }
    }

    MacCardCover {
        id: addLimit
        size: Qt.size(780, 640)
        card: Component {
            AppLanguageModifier {
                UsageLimitBottomSheet {
                    id: sheet
                    objectName: "addLimitSheet"
                    anchors.fill: parent
                    model: ParentalSheets.usageLimitSheet(root.viewModel, sheet)
                }
            }
        }
    }

    MacCardItemCover {
        id: editLimit
        size: Qt.size(720, 560)
        card: Component {
            AppLanguageModifier {
                id: editCard
                required property var item
                EditUsageLimitBottomSheet {
                    id: sheet
                    objectName: "editLimitSheet"
                    anchors.fill: parent
                    model: ParentalSheets.editUsageLimitSheet(root.viewModel, editCard.item, sheet)
                }
            }
        }
    }
}
