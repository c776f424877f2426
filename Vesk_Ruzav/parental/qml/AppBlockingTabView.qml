import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.Parental

// The "Apps" tab of the selected child device: the group block of social applications, the
// application blocker with its "Add Apps" card, and the applications blocked now (neither daily limits
// nor quick blocks that are over) with their unblock buttons. Every change goes to the device editor,
// which asks the PIN before a protection goes off or an application is unblocked. Quick blocks that
// are over are removed, in one edit, when the tab comes on screen (once the editor's restrictions have
// loaded) and when a row sees its block end.
//
// Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    id: root
    objectName: "AppBlockingTabView"

    property var viewModel: null

    readonly property var installedApps: viewModel !== null ? viewModel.device.installedApps : []
    readonly property var socialApps: ParentalTabText.installedSocialMediaApps(installedApps)
    readonly property bool groupOn: viewModel !== null && viewModel.featureStates["group_block_social_media"] === true
    readonly property bool blockerOn: viewModel !== null && viewModel.featureStates["custom_app_blocker"] === true
    readonly property var activeApps: viewModel !== null ? ParentalTabText.activeBlockedApps(viewModel.blockedApps) : []
    readonly property var groupSubtitle: ParentalTabText.groupBlockSubtitle(socialApps.length, groupOn,
                                                                                 viewModel !== null ? viewModel.device.deviceType : "")
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    // Each time the tab comes on screen (and for each new editor) the quick blocks that are over are
    // removed once, judged on the editor's restrictions as the service gave them: an appearance before
    // they have loaded, or while a load runs, waits for the load to end.
    property bool cleanUpPending: false
    readonly property bool restrictionsReady: viewModel !== null && viewModel.hasLoadedRestrictions === true
                                              && viewModel.isLoading === false

    function removeExpiredQuickBlocks() {
        if (viewModel !== null)
            viewModel.requestRemoveExpiredQuickBlocks()
    }
    function appear() {
        cleanUpPending = true
        cleanUpWhenReady()
    }
    function cleanUpWhenReady() {
        if (!cleanUpPending || !visible || !restrictionsReady)
            return
        cleanUpPending = false
        removeExpiredQuickBlocks()
    }
    property bool completed: false
    Component.onCompleted: {
        completed = true
        appear()
    }
    onVisibleChanged: if (completed && visible) appear()
    onViewModelChanged: if (completed) appear()
    // Out of the change itself: the clean-up starts a load, which changes `restrictionsReady` again.
    onRestrictionsReadyChanged: Qt.callLater(root.cleanUpWhenReady)

    implicitHeight: column.implicitHeight

    component Heading: Text {
        font: Theme.appFont(17, Font.DemiBold)
        color: root.colors.primaryLabel
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 20

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Heading { text: qsTrId("Group Block") }
            GroupBlockCard {
                Layout.fillWidth: true
                title: qsTrId("Block Social Media Apps")
                subtitle: qsTrId(root.groupSubtitle.key).replace("%lld", Theme.count(root.groupSubtitle.count))
                iconName: "message.fill"
                iconColor: tint.red
                isEnabled: root.groupOn
                installedApps: root.socialApps
                onToggled: (on) => {
                    if (root.viewModel !== null)
                        root.viewModel.requestToggleFeature("group_block_social_media", on)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            Heading { text: qsTrId("App Blocker") }
            AppBlockerToggleCard {
                Layout.fillWidth: true
                isEnabled: root.blockerOn
                onToggled: (on) => {
                    if (root.viewModel !== null)
                        root.viewModel.requestToggleFeature("custom_app_blocker", on)
                }
                onAddApps: addApps.isPresented = true
            }
        }

        ColumnLayout {
            objectName: "blockedAppsSection"
            visible: root.blockerOn && root.activeApps.length > 0
            Layout.fillWidth: true
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Heading { text: qsTrId("Blocked Apps") }
                Rectangle {
                    implicitWidth: countText.implicitWidth + 16
                    implicitHeight: countText.implicitHeight + 8
                    radius: 6
                    color: tint.cardSurface
                    border.width: 1
                    border.color: tint.divider
                    Text {
                        id: countText
                        objectName: "blockedAppsCount"
                        anchors.centerIn: parent
                        text: qsTrId("%lld").replace("%lld", Theme.count(root.activeApps.length))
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
                        model: root.blockerOn ? root.activeApps : []
                        delegate: ColumnLayout {
                            id: entry
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            BlockedAppListItemView {
                                Layout.fillWidth: true
                                item: entry.modelData
                                installedApps: root.installedApps
                                onUnblock: {
                                    if (root.viewModel !== null)
                                        root.viewModel.requestUnblockApp(entry.modelData.value)
                                }
                                // Rows ending together make one removal.
                                onExpired: Qt.callLater(root.removeExpiredQuickBlocks)
                            }
                            Rectangle {
                                objectName: "blockedAppDivider"
                                visible: entry.index < root.activeApps.length - 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 20
                                Layout.rightMargin: 20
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
        id: addApps
        size: Qt.size(780, 640)
        card: Component {
            AppLanguageModifier {
                AppSelectorSheet {
                    id: sheet
                    objectName: "addAppsSheet"
                    anchors.fill: parent
                    model: ParentalSheets.appSelector(root.viewModel, sheet)
                }
            }
        }
    }
}
