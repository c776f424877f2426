import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Protection
import VeskRuzav.BlockerHome
import VeskRuzav.MindfulPause
import VeskRuzav.SafeInternet
import VeskRuzav.Home
import VeskRuzav.Habits as Habits

// The Home tab: the notification warning, the emergency-pass banner, the card rows, the "Protection"
// section, the sessions overlay and the support button, with the sheets the cards open. The view model
// decides what shows for this Mac's role and every tap; navigation leaves through its signals.
//
// Cards and sheets drawn by other parts come in through the Component properties below; each gets the
// home model as `homeModel` (and a guard card or sheet its `group`), and a card's `tapped` signal goes
// to the model's tapCard.
Rectangle {
    id: root

    property HomeModel viewModel: HomeModel {}
    property QtObject navigationController: null
    // The sessions overlay's model, made by the composition root; nothing is shown while it is null.
    property var sessionsOverlayModel: viewModel.sessionsOverlay

    property Component statusCardComponent: Component {
        SafeInternetStatusCard {
            property var homeModel: null
            selectedProtection: homeModel ? homeModel.selectedProtection : "none"
            isEnabled: homeModel ? homeModel.isEnabled : false
            isLocked: homeModel ? homeModel.isLevelLocked : false
            onOpenLevelChoice: if (homeModel) homeModel.openLevelChoice()
            onOpenTutorial: if (homeModel) homeModel.openTutorial()
        }
    }
    property Component ruzavCardComponent: Component { RuzavGroupHomeCard {} }
    property Component toggleSheetComponent: Component {
        RuzavToggleSheet {
            wordEditor: Component { RiskyWordEditor {} }
            vpnEditor: Component { VpnAllowedAppsEditor {} }
        }
    }
    property Component notificationWarningComponent: Component {
        NotificationPermissionWarningView {
            signal allowTapped()
            onAllow: allowTapped()
            settingsUnavailable: root.viewModel !== null && root.viewModel.notificationSettingsUnavailable
        }
    }
    property Component shareSheetComponent: Component { ShareAppSheet {} }
    property Component supportSheetComponent: Component { WhatsAppSupportSheet {} }

    readonly property var colors: Theme.palette(root)

    // On a child's Mac without the parent's unlock, a tap on a locked control asks for the lock PIN in
    // the parent gate's sheet (the parental-child area's); a grant closes it.
    property url parentGateSheetSource: "qrc:/qt/qml/VeskRuzav/ParentalChild/ParentGateSheet.qml"
    property bool askingParent: false
    // Follows the view model; the PIN and emergency-pass cards are not listed on a child's Mac, so only a
    // screen test that sets this sees them locked.
    property bool lockedChild: viewModel.isLockedChild
    onLockedChildChanged: if (!lockedChild) askingParent = false
    function askParent() {
        if (lockedChild)
            askingParent = true
    }

    function isGroup(kind) {
        return kind === "reelsAndShorts" || kind === "telegramAndWhatsApp" || kind === "riskyWords" || kind === "vpnAndTor"
    }

    color: colors.appBackground

    Component.onCompleted: viewModel.appeared()
    Component.onDestruction: viewModel.disappeared()

    component CardSlot: Loader {
        id: slot
        required property string kind
        objectName: "card_" + kind
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        // A floor for cards that take their height from the row.
        Layout.minimumHeight: 150
        sourceComponent: {
            if (kind === "status")
                return root.statusCardComponent
            if (kind === "blocker")
                return blockerCard
            if (kind === "habits")
                return habitsCard
            if (kind === "mindfulPause")
                return mindfulPauseCard
            if (root.isGroup(kind))
                return root.ruzavCardComponent
            return null
        }
        onLoaded: {
            if (item.hasOwnProperty("homeModel"))
                item.homeModel = root.viewModel
            if (item.hasOwnProperty("kind"))
                item.kind = kind
            if (root.isGroup(kind) && item.hasOwnProperty("group"))
                item.group = kind
            if (kind === "status")
                item.enabled = Qt.binding(function () { return !root.viewModel.isLockedChild })
        }
        Connections {
            target: slot.item
            ignoreUnknownSignals: true
            function onTapped() { root.viewModel.tapCard(slot.kind) }
        }
        // The status card is disabled on a locked child's Mac; a tap on it asks for the PIN.
        MouseArea {
            objectName: "statusParentGateTap"
            anchors.fill: parent
            z: 1
            visible: slot.kind === "status" && root.lockedChild
            acceptedButtons: Qt.AllButtons
            onClicked: root.askParent()
        }
    }

    Component {
        id: blockerCard
        BlockerHomeCard {}
    }
    Component {
        id: habitsCard
        Habits.HomeHabitProgressCard {
            completed: root.viewModel.habitCompleted
            total: root.viewModel.habitTotal
        }
    }
    Component {
        id: mindfulPauseCard
        MindfulPauseHomeCard { model: root.viewModel.mindfulPauseCard }
    }

    component ProtectionSlot: Item {
        id: pslot
        required property string kind
        objectName: "protection_" + kind
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        implicitHeight: loader.item ? loader.item.implicitHeight : 0
        Loader {
            id: loader
            anchors.fill: parent
            sourceComponent: {
                if (pslot.kind === "pin" || pslot.kind === "pinSpacer")
                    return pinCard
                if (pslot.kind === "emergencyPass")
                    return passCard
                if (pslot.kind === "uninstall")
                    return uninstallCard
                return null
            }
            onLoaded: {
                if (pslot.kind === "pinSpacer") {
                    item.opacity = 0
                    item.enabled = false
                    item.Accessible.ignored = true
                }
            }
        }
    }

    // A protection card behind the parent's lock on a child's Mac that holds no parent unlock: the card is
    // disabled and dimmed under a lock, and a tap anywhere on it asks for the lock PIN.
    component ParentLockedCard: Item {
        id: lockedCard
        // Names the lock ("<name>ParentLock") and its tap area ("<name>ParentGateTap").
        required property string gateName
        default property alias content: holder.data
        implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
        Item {
            id: holder
            anchors.fill: parent
            enabled: !root.lockedChild
            opacity: root.lockedChild ? 0.35 : 1
        }
        Item {
            objectName: lockedCard.gateName + "ParentLock"
            anchors.fill: parent
            visible: root.lockedChild
            MouseArea {
                objectName: lockedCard.gateName + "ParentGateTap"
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onClicked: root.askParent()
            }
            Shape {
                anchors.centerIn: parent
                width: 28
                height: 28
                antialiasing: true
                ShapePath {
                    strokeColor: root.colors.accentGreen
                    strokeWidth: 2.5
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    PathSvg { path: "M6 13 L22 13 L22 26 L6 26 Z M9 13 L9 9 A5 5 0 0 1 19 9 L19 13" }
                }
            }
        }
    }

    Component {
        id: pinCard
        ParentLockedCard {
            gateName: "pin"
            PinSection {
                anchors.fill: parent
                model: root.viewModel.pinSection
                tint: Qt.rgba(155 / 255, 125 / 255, 199 / 255, 1)
            }
        }
    }
    Component {
        id: passCard
        ParentLockedCard {
            gateName: "emergencyPass"
            EmergencyPassSection {
                anchors.fill: parent
                manager: root.viewModel.passManager
                tint: Qt.rgba(199 / 255, 136 / 255, 125 / 255, 1)
            }
        }
    }
    Component {
        id: uninstallCard
        ParentLockedCard {
            gateName: "uninstall"
            UninstallProtectionHomeCard {
                anchors.fill: parent
                navigationController: root.navigationController
            }
        }
    }

    MacScreenTitle {
        id: title
        anchors.fill: parent
        title: qsTrId("Home")
        accessory: root.viewModel.showShareButton ? shareAccessory : null

        Flickable {
            id: page
            objectName: "homePage"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                width: page.width
                spacing: 8

                Loader {
                    id: warningLoader
                    objectName: "notificationWarning"
                    active: root.viewModel.showNotificationWarning
                    visible: active
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 16
                    sourceComponent: root.notificationWarningComponent
                    Connections {
                        target: warningLoader.item
                        ignoreUnknownSignals: true
                        function onAllowTapped() { root.viewModel.openNotificationSettings() }
                    }
                }

                SignInNotice {
                    objectName: "signInNotice"
                    visible: root.viewModel.showSignInNotice
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 16
                    onSignIn: root.viewModel.signIn()
                }

                EmergencyPassBanner {
                    objectName: "emergencyPassBanner"
                    manager: root.viewModel.passManager
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: active ? 8 : 0
                }

                ColumnLayout {
                    objectName: "cardRows"
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: root.viewModel.rows
                        RowLayout {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            Layout.leftMargin: 20
                            Layout.rightMargin: 20
                            Layout.topMargin: index === 0 ? 16 : 0
                            spacing: 10
                            Repeater {
                                model: modelData
                                CardSlot {
                                    required property string modelData
                                    kind: modelData
                                }
                            }
                            // A card alone in its row keeps the width of a card in a pair.
                            Item {
                                visible: modelData.length === 1
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                            }
                        }
                    }
                }

                Text {
                    objectName: "protectionHeader"
                    Layout.fillWidth: true
                    Layout.leftMargin: 28
                    Layout.rightMargin: 28
                    Layout.topMargin: 12
                    text: qsTrId("Protection")
                    font: Theme.appFont(16, Font.Bold)
                    color: root.colors.primaryLabel
                }

                Repeater {
                    model: root.viewModel.protectionRows
                    RowLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        Layout.topMargin: index === 0 ? 2 : 0
                        spacing: 10
                        Repeater {
                            model: modelData
                            ProtectionSlot {
                                required property string modelData
                                kind: modelData
                            }
                        }
                    }
                }

                // Room for the last row to scroll out from under the sessions overlay.
                Item {
                    Layout.preferredHeight: root.viewModel.sessionOverlayHeight
                }
            }
        }
    }

    Component {
        id: shareAccessory
        Item {
            implicitWidth: 16 + 28
            implicitHeight: 16 + 16
            T.AbstractButton {
                objectName: "shareButton"
                anchors.centerIn: parent
                implicitWidth: 24
                implicitHeight: 24
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Share")
                onClicked: root.viewModel.share()
                contentItem: Shape {
                    antialiasing: true
                    ShapePath {
                        strokeColor: root.colors.primaryLabel
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        PathSvg { path: "M12 3 L12 14 M8 7 L12 3 L16 7 M8 10 L6 10 L6 21 L18 21 L18 10 L16 10" }
                    }
                }
            }
        }
    }

    Loader {
        id: overlay
        objectName: "sessionsOverlay"
        active: root.sessionsOverlayModel !== null
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: ActiveSessionsOverlay { model: root.sessionsOverlayModel }
        height: item ? item.implicitHeight : 0
        onHeightChanged: root.viewModel.sessionOverlayHeight = height
        onLoaded: root.sessionsOverlayModel.shown = true
        Component.onDestruction: if (root.sessionsOverlayModel) root.sessionsOverlayModel.shown = false
        // A time limit or an organisation's row opens the Blocker tab; the user's own session its detail.
        Connections {
            target: root.sessionsOverlayModel
            ignoreUnknownSignals: true
            function onOpenBlockerTab() { root.viewModel.selectTab("blocker") }
            function onOpenSessionDetail(id) { root.viewModel.pushRoute("sessionDetail", { scheduleId: id }) }
        }
    }

    T.AbstractButton {
        objectName: "supportButton"
        visible: root.viewModel.showSupportButton
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.viewModel.supportBottomInset
        implicitWidth: 34 + 16
        implicitHeight: 34 + 16
        focusPolicy: Qt.NoFocus
        onClicked: root.viewModel.openSupport()
        background: GlassCircle {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Theme.appGreen
            }
        }
        contentItem: Item {
            AssetImage {
                anchors.centerIn: parent
                width: 34
                height: 34
                name: "whatsapp"
            }
        }
    }

    Connections {
        target: root.viewModel
        function onSheetsChanged() {
            shareCover.isPresented = root.viewModel.showShareSheet
            supportCover.isPresented = root.viewModel.showWhatsAppSupport
            levelCover.isPresented = root.viewModel.showProtectionSelectionSheet
            groupCover.isPresented = root.viewModel.ruzavSheetGroup !== ""
        }
        function onCongratsChanged() { congratsCover.isPresented = root.viewModel.showSafeInternetCongrats }
    }

    MacCardCover {
        id: shareCover
        objectName: "shareCover"
        size: Qt.size(720, 560)
        onDismiss: root.viewModel.showShareSheet = false
        card: Component { AppLanguageModifier { Loader { anchors.fill: parent; sourceComponent: root.shareSheetComponent } } }
    }
    MacCardCover {
        id: supportCover
        objectName: "supportCover"
        size: Qt.size(460, 280)
        onDismiss: root.viewModel.showWhatsAppSupport = false
        card: Component { AppLanguageModifier { Loader { anchors.fill: parent; sourceComponent: root.supportSheetComponent } } }
    }
    MacCardCover {
        id: congratsCover
        objectName: "congratsCover"
        size: Qt.size(460, 260)
        onDismiss: root.viewModel.showSafeInternetCongrats = false
        card: Component {
            AppLanguageModifier {
                SafeInternetCongratsView {
                    anchors.fill: parent
                    confettiTrigger: 0
                    onIsPresentedChanged: if (!isPresented) congratsCover.close()
                }
            }
        }
    }
    MacCardCover {
        id: levelCover
        objectName: "levelCover"
        size: Qt.size(720, 560)
        onDismiss: root.viewModel.showProtectionSelectionSheet = false
        card: Component {
            AppLanguageModifier {
                ProtectionLevelSelectionSheet { anchors.fill: parent; viewModel: root.viewModel.levelSelection }
            }
        }
    }
    MacCardCover {
        id: groupCover
        objectName: "groupCover"
        size: Qt.size(720, 560)
        onDismiss: root.viewModel.ruzavSheetGroup = ""
        card: Component {
            AppLanguageModifier {
                Loader {
                    id: groupLoader
                    anchors.fill: parent
                    sourceComponent: root.toggleSheetComponent
                    onLoaded: {
                        if (item.hasOwnProperty("group"))
                            item.group = root.viewModel.ruzavSheetGroup
                        if (item.hasOwnProperty("homeModel"))
                            item.homeModel = root.viewModel
                    }
                    Connections {
                        target: groupLoader.item
                        ignoreUnknownSignals: true
                        function onParentGateRequested() { root.askParent() }
                    }
                }
            }
        }
    }

    MacCardCover {
        id: parentGateCover
        objectName: "parentGateCover"
        isPresented: root.askingParent
        size: Qt.size(360, 420)
        card: Component {
            AppLanguageModifier {
                Loader {
                    id: gateSheetLoader
                    objectName: "parentGateSheetLoader"
                    anchors.fill: parent
                    source: root.parentGateSheetSource

                    Connections {
                        target: gateSheetLoader.item
                        ignoreUnknownSignals: true
                        function onUnlocked() { root.askingParent = false }
                    }
                }
            }
        }
        onDismiss: {
            root.askingParent = false
            isPresented = Qt.binding(function () { return root.askingParent })
        }
    }

    PinGateCover { gate: root.viewModel.levelGate }
}
