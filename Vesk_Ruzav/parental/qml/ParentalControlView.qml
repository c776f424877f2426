import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Managed
import VeskRuzav.Parental

// The Parental tab's screen: the children's devices as chips, the selected device's card and its
// protection tabs, the empty state while signed out or without children, the add-child guide, the error
// alert and the PIN pad of the selected device's editor. Every decision is the screen model's; the screen
// binds to it and pushes the routes it asks for on the tab's stack:
//   property var navigationController   the tab's stack (push("deviceDetails", {device}), push("emergencyCodes"))
Item {
    id: root
    objectName: "parentalControlView"

    property var navigationController: null
    readonly property alias viewModel: screenModel
    readonly property var colors: Theme.palette(root)
    // A selected iOS child whose managed-device record is loaded shows the managed phone's card and screen.
    readonly property bool showsManagedScreen: screenModel.isManagedSelection && screenModel.managedScreen !== null
                                               && screenModel.managedCard !== null
    readonly property color appGreen: Theme.appGreen

    ParentalControlScreenModel { id: screenModel }

    onVisibleChanged: if (visible) screenModel.appear()
    Component.onCompleted: if (visible) screenModel.appear()

    Connections {
        target: screenModel
        function onDeviceDetailsRequested(device) {
            if (root.navigationController)
                root.navigationController.push("deviceDetails", { device: device })
        }
        function onEmergencyCodesRequested() {
            if (root.navigationController)
                root.navigationController.push("emergencyCodes", {})
        }
        function onGuideChanged() {
            guideCover.isPresented = screenModel.showAddChildGuide
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    component TitleButton: T.AbstractButton {
        id: titleButton
        implicitWidth: 36
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        containmentMask: QtObject {
            function contains(point: point): bool {
                const dx = point.x - titleButton.width / 2
                const dy = point.y - titleButton.height / 2
                return dx * dx + dy * dy <= titleButton.width * titleButton.width / 4
            }
        }
        background: GlassCapsule {}
    }

    MacScreenTitle {
        anchors.fill: parent
        title: qsTrId("Parental")
        accessory: Component {
            // The bar is 32 high on every tab; the 36-point buttons stand out of it evenly.
            Item {
                implicitWidth: titleButtons.implicitWidth
                implicitHeight: 32
                RowLayout {
                    id: titleButtons
                    anchors.centerIn: parent
                    spacing: 8

                    TitleButton {
                        objectName: "parentalManageAccountsButton"
                        visible: screenModel.isManagedSelection
                        Accessible.name: qsTrId("Manage\nAccounts")
                        onClicked: screenModel.manageAccounts()
                        contentItem: Item {
                            ParentalSymbol {
                                anchors.centerIn: parent
                                name: "person.2.fill"
                                pointSize: 16
                                weight: Font.DemiBold
                            }
                        }
                    }

                    TitleButton {
                        objectName: "parentalRefreshButton"
                        enabled: !screenModel.isBusy
                        onClicked: screenModel.requestRefreshAll()
                        contentItem: Item {
                            BusyIndicator {
                                objectName: "parentalRefreshBusy"
                                anchors.centerIn: parent
                                width: 24
                                height: 24
                                padding: 0
                                palette.dark: root.colors.primaryLabel
                                visible: screenModel.isBusy
                                running: visible
                            }
                            ParentalSymbol {
                                anchors.centerIn: parent
                                visible: !screenModel.isBusy
                                name: "arrow.clockwise"
                                pointSize: 16
                                weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }

        Item {
            anchors.fill: parent

            ColumnLayout {
                objectName: "parentalLoading"
                anchors.centerIn: parent
                visible: screenModel.content === "loading"
                spacing: 12

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    palette.dark: root.colors.secondaryLabel
                    running: parent.visible
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("LOADING")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.25
                    color: root.colors.secondaryLabel
                }
            }

            Flickable {
                id: scroll
                objectName: "parentalScroll"
                anchors.fill: parent
                visible: screenModel.content !== "loading"
                contentHeight: content.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ColumnLayout {
                    id: content
                    width: scroll.width
                    spacing: 0

                    ParentalEmptyState {
                        objectName: "parentalEmptyState"
                        Layout.fillWidth: true
                        visible: screenModel.content === "signedOut" || screenModel.content === "empty"
                        onAddChild: screenModel.startAddChild()
                    }

                    Loader {
                        objectName: "parentalDeviceArea"
                        Layout.fillWidth: true
                        active: screenModel.content === "devices"
                        visible: active
                        sourceComponent: deviceArea
                    }
                }
            }
        }
    }

    Component {
        id: deviceArea

        ColumnLayout {
            spacing: 0

            Flickable {
                id: chipRow
                objectName: "parentalChipRow"
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: chips.implicitHeight
                contentWidth: chips.implicitWidth + 32
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chips
                    // The row starts at the leading edge: the right one in a right-to-left layout.
                    x: LayoutMirroring.enabled ? Math.max(16, chipRow.width - width - 16) : 16
                    spacing: 16

                    AddChildChip {
                        objectName: "parentalAddChildChip"
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: screenModel.startAddChild()
                    }

                    Repeater {
                        model: screenModel.childDevices
                        delegate: DeviceChip {
                            required property var modelData
                            objectName: "parentalDeviceChip_" + modelData.id
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            childUserName: modelData.childUserName
                            selected: modelData.id === screenModel.selectedDeviceId
                            onClicked: screenModel.chipTapped(modelData.id, selected)
                        }
                    }
                }
            }

            RowLayout {
                objectName: "parentalActionTiles"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: !screenModel.isManagedSelection
                spacing: 16

                ActionTile {
                    objectName: "parentalEmergencyCodesTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    symbol: "lock.fill"
                    text: qsTrId("Emergency\nCodes")
                    enabled: screenModel.emergencyCodesEnabled
                    opacity: enabled ? 1 : 0.5
                    onClicked: screenModel.openEmergencyCodes()
                }
                ActionTile {
                    objectName: "parentalManageAccountsTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    symbol: "person.2.fill"
                    text: qsTrId("Manage\nAccounts")
                    onClicked: screenModel.manageAccounts()
                }
            }

            DeviceCard {
                objectName: "parentalDeviceCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: screenModel.hasSelection && !root.showsManagedScreen
                device: screenModel.selectedDevice
                onClicked: screenModel.openSelectedDeviceDetails()
            }

            // A managed phone's header card takes the device card's place.
            Loader {
                objectName: "parentalManagedDeviceCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                active: root.showsManagedScreen
                visible: active
                sourceComponent: ManagedDeviceCard { card: screenModel.managedCard }
            }

            // The managed-device screen of an iOS child takes this place once its record loads.
            Loader {
                objectName: "parentalManagedDeviceSlot"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 32
                active: root.showsManagedScreen
                visible: active
                sourceComponent: ManagedDeviceView { screen: screenModel.managedScreen }
            }

            BusyIndicator {
                objectName: "parentalManagedLoading"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 40
                palette.dark: root.colors.secondaryLabel
                visible: screenModel.hasSelection && !screenModel.isManagedSelection && screenModel.selectedIsIos
                         && screenModel.managed.isLoading
                running: visible
            }

            T.Button {
                id: tryAgain
                objectName: "parentalManagedTryAgain"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 40
                visible: screenModel.hasSelection && !screenModel.isManagedSelection && screenModel.selectedIsIos
                         && !screenModel.managed.isLoading && screenModel.managed.loadFailed
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: screenModel.retryManagedDevice()
                background: GlassCapsule {}
                contentItem: Text {
                    text: qsTrId("Try again")
                    font: Theme.appFont(12, Font.DemiBold)
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: root.colors.primaryLabel
                }
            }

            ColumnLayout {
                objectName: "parentalProtection"
                Layout.fillWidth: true
                visible: screenModel.hasSelection && !screenModel.isManagedSelection
                         && !(screenModel.selectedIsIos && (screenModel.managed.isLoading || screenModel.managed.loadFailed))
                spacing: 0

                ProtectionTabBar {
                    objectName: "parentalTabBar"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    selectedTab: screenModel.selectedTab
                    onTabSelected: tab => screenModel.selectedTab = tab
                }

                Loader {
                    objectName: "parentalTabContent"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 32
                    active: screenModel.deviceViewModel !== null
                    visible: active
                    sourceComponent: [socialMediaTab, appBlockingTab, screenTimeTab, customSiteTab,
                                      securityTab][screenModel.selectedTab]
                }
            }
        }
    }

    Component { id: socialMediaTab; SocialMediaTabView { viewModel: screenModel.deviceViewModel } }
    Component { id: appBlockingTab; AppBlockingTabView { viewModel: screenModel.deviceViewModel } }
    Component { id: screenTimeTab; ScreenTimeLimitsTabView { viewModel: screenModel.deviceViewModel } }
    Component { id: customSiteTab; CustomSiteTabView { viewModel: screenModel.deviceViewModel } }
    Component { id: securityTab; SecurityProtectionTabView { viewModel: screenModel.deviceViewModel } }

    // The "Error" alert of the list's and the selected device's failures.
    Rectangle {
        objectName: "parentalErrorAlert"
        anchors.fill: parent
        visible: screenModel.isSignedIn && screenModel.alertShown
        color: Qt.rgba(0, 0, 0, 0.35)

        MouseArea {
            anchors.fill: parent
            onClicked: screenModel.dismissAlert()
        }

        Rectangle {
            anchors.centerIn: parent
            width: 300
            height: alertColumn.implicitHeight + 40
            radius: 14
            color: root.colors.cardBackground

            MouseArea { anchors.fill: parent }

            ColumnLayout {
                id: alertColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 10

                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("Error")
                    font: Theme.appFont(15, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "parentalErrorMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: screenModel.alertMessage
                    textFormat: Text.PlainText
                    font: Theme.appFont(13)
                    color: root.colors.secondaryLabel
                }
                T.Button {
                    id: okButton
                    objectName: "parentalErrorOk"
                    Layout.fillWidth: true
                    implicitHeight: 32
                    onClicked: screenModel.dismissAlert()
                    background: Rectangle {
                        radius: 8
                        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                       root.colors.primaryLabel.b, okButton.pressed ? 0.16 : 0.08)
                    }
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTrId("OK")
                        font: Theme.appFont(14, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                }
            }
        }
    }

    MacCardCover {
        id: guideCover
        objectName: "parentalAddChildGuide"
        interactiveDismiss: true
        size: Qt.size(520, 470)
        card: Component {
            AppLanguageModifier {
                AddChildGuideSheet {
                    objectName: "parentalAddChildGuideSheet"
                    onContinueRequested: screenModel.guideContinued()
                }
            }
        }
        onDismiss: screenModel.guideDismissed()
    }

    PinGateCover {
        objectName: "parentalPinGate"
        gate: screenModel.deviceViewModel ? screenModel.deviceViewModel.pinGate : null
    }
}
