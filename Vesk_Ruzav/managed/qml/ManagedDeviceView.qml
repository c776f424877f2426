import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The parent's screen of one managed child phone (a ManagedDeviceScreenModel): the setup card until the
// phone is enrolled, then the tiles of its protection, its location row, the level and permissions
// sheets, and the pages the screen pushes in its own place (the blocker list of one kind, the location
// screen). Every decision is the model's; this view only binds and forwards clicks.
Item {
    id: root

    required property var screen

    readonly property var colors: Theme.palette(root)
    readonly property color orange: "#FF9500"
    readonly property bool saving: root.screen.model !== null && root.screen.model.isSaving

    function ageText(age) {
        return age.key === undefined ? "" : qsTrId(age.key).replace("%lld", Theme.count(age.count))
    }

    implicitWidth: 640
    implicitHeight: root.screen.page === "device" ? devicePage.implicitHeight
                                                  : Math.max(480, pushedPage.implicitHeight)

    ColumnLayout {
        id: devicePage
        objectName: "managedDevicePage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: root.screen.page === "device"
        spacing: 12
        opacity: root.saving ? 0.6 : 1
        enabled: !root.saving
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

        // Until the phone is enrolled with a policy: nothing but this card.
        GlassCard {
            objectName: "setupNotFinished"
            visible: !root.screen.isEnrolled
            Layout.fillWidth: true
            implicitHeight: setupColumn.implicitHeight + 28

            ColumnLayout {
                id: setupColumn
                anchors.fill: parent
                anchors.margins: 14
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Setup is not finished")
                    textFormat: Text.PlainText
                    font: Theme.appFont(16, Font.Bold)
                    color: root.colors.primaryLabel
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Open VeskRuzav on the child's device to finish setup. Until then nothing is blocked on it.")
                    textFormat: Text.PlainText
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }
        }

        ColumnLayout {
            objectName: "managedOverview"
            visible: root.screen.isEnrolled
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                ManagedDeviceTile {
                    objectName: "safeInternetTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Safe Internet")
                    icon: "shield.fill"
                    onClicked: root.screen.openSheet("level")
                    ManagedDevicePill {
                        objectName: "levelPill"
                        text: qsTrId(root.screen.levelLabel)
                    }
                }
                ManagedDeviceTile {
                    objectName: "appBlockerTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("App Blocker")
                    icon: "square.grid.2x2.fill"
                    number: root.screen.hasAppRules ? root.screen.appRulesInForce : -1
                    onClicked: root.screen.openBlocker("apps")
                    ManagedDevicePill {
                        objectName: "appBlockerPill"
                        text: root.screen.hasAppRules ? qsTrId("active") : qsTrId("Off")
                    }
                }
                ManagedDeviceTile {
                    objectName: "websiteBlockerTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Website Blocker")
                    icon: "globe"
                    number: root.screen.hasWebsiteRules ? root.screen.websiteRulesInForce : -1
                    onClicked: root.screen.openBlocker("websites")
                    ManagedDevicePill {
                        objectName: "websiteBlockerPill"
                        text: root.screen.hasWebsiteRules ? qsTrId("active") : qsTrId("Set up")
                    }
                }
                ManagedDeviceTile {
                    objectName: "blockInternetTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Block Internet")
                    icon: "wifi.slash"
                    clickable: false
                    ManagedDeviceSwitch {
                        objectName: "pausedSwitch"
                        on: root.screen.paused
                        accessibleName: qsTrId("Block Internet")
                        onToggledTo: (on) => root.screen.setPaused(on)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                ManagedDeviceTile {
                    objectName: "appInstallsTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Block App Installs")
                    icon: "checkmark.app.fill"
                    singleRow: true
                    clickable: false
                    ManagedDeviceSwitch {
                        objectName: "installsSwitch"
                        on: root.screen.installsBlocked
                        accessibleName: qsTrId("Block App Installs")
                        onToggledTo: (on) => root.screen.setAppInstallsBlocked(on)
                    }
                }
                ManagedDeviceTile {
                    objectName: "emergencyCodesTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Emergency Codes")
                    icon: "lock.fill"
                    onClicked: root.screen.openEmergencyCodes()
                }
                ManagedDeviceTile {
                    objectName: "permissionsTile"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: qsTrId("Permissions")
                    icon: "slider.horizontal.3"
                    onClicked: root.screen.openSheet("permissions")
                    ManagedDevicePill {
                        objectName: "permissionsPill"
                        text: root.screen.pendingCount > 0
                              ? qsTrId("%lld off").replace("%lld", Theme.count(root.screen.pendingCount))
                              : qsTrId("All on")
                        tint: root.screen.pendingCount > 0 ? root.orange : "transparent"
                    }
                }
            }

            GlassCard {
                objectName: "locationRow"
                Layout.fillWidth: true
                implicitHeight: locationContent.implicitHeight + 28
                Accessible.role: Accessible.Button
                Accessible.name: qsTrId("Location")

                RowLayout {
                    id: locationContent
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 12
                    SymbolCircle {
                        name: "mappin.and.ellipse"
                        size: 44
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("Location")
                            textFormat: Text.PlainText
                            font: Theme.appFont(16, Font.Bold)
                            color: root.colors.primaryLabel
                        }
                        Text {
                            objectName: "locationNote"
                            Layout.fillWidth: true
                            text: qsTrId(root.screen.locationKey) + root.ageText(root.screen.locationAge)
                            textFormat: Text.PlainText
                            font: Theme.appFont(13, Font.Medium)
                            color: root.screen.locationNeedsAction ? root.orange : root.colors.secondaryLabel
                            wrapMode: Text.Wrap
                        }
                    }
                    Item { Layout.minimumWidth: 8 }
                    ManagedDeviceSymbol {
                        Layout.preferredWidth: 17
                        Layout.preferredHeight: 17
                        name: "chevron.forward"
                        pointSize: 14
                        weight: Font.Bold
                        color: root.colors.secondaryLabel
                    }
                }
                TapHandler { onTapped: root.screen.openLocation() }
            }
        }
    }

    // The pushed page: the blocker list of one kind or the location screen, in this screen's place.
    Loader {
        id: pushedPage
        objectName: "managedPushedPage"
        anchors.fill: parent
        active: root.screen.page !== "device"
        sourceComponent: root.screen.page === "blocker" ? blockerPage
                         : root.screen.page === "location" ? locationPage : null
    }

    Component {
        id: blockerPage
        ManagedBlockerView {
            objectName: "blockerPage"
            model: root.screen.pageModel
            backAction: function () { root.screen.back() }
            // This screen already shows the pad of the same gate.
            hostsPinGate: false
        }
    }
    Component {
        id: locationPage
        ManagedLocationView {
            objectName: "locationPage"
            model: root.screen.pageModel
            backAction: function () { root.screen.back() }
            // This screen already shows the pad of the same gate.
            hostsPinGate: false
        }
    }

    MacCardItemCover {
        id: sheetCover
        objectName: "managedSheetCover"
        size: Qt.size(560, 460)
        interactiveDismiss: true
        onDismiss: root.screen.sheetDismissed()
        card: Component {
            AppLanguageModifier {
                id: sheetCard
                required property var item
                Loader {
                    anchors.fill: parent
                    sourceComponent: sheetCard.item !== null && sheetCard.item.id === "level" ? levelSheet
                                                                                             : permissionsSheet
                }
            }
        }
    }
    Component {
        id: levelSheet
        ManagedDeviceLevelSheet { objectName: "levelSheet"; screen: root.screen }
    }
    Component {
        id: permissionsSheet
        ManagedDevicePermissionsSheet { objectName: "permissionsSheet"; screen: root.screen }
    }
    Connections {
        target: root.screen
        function onSheetChanged() {
            sheetCover.item = root.screen.sheet === "" ? null : ({ id: root.screen.sheet })
        }
    }

    PinGateCover { gate: root.screen.pinGate }

    // A pushed page shows its own alert; one failure raises one alert.
    ManagedErrorAlert {
        model: root.screen.model
        active: root.screen.page === "device"
    }
}
