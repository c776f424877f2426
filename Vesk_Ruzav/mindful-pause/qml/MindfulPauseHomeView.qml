import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The mindful-pause screen: how the pause works, today's let-go rate and the lifetime figures (leading
// to the summary), the reset choice, the organisation's or parent's targets and the guarded targets
// with the minutes each gave back (each leading to its page). It pushes its pages on its own stack. On a
// child's Mac without the parent's unlock everything stays readable, the controls that change a setting
// are disabled and dimmed, and a tap on one asks for the parent's lock PIN (parentUnlockCard) instead of
// acting.
Item {
    id: root
    objectName: "mindfulPauseHomeScreen"

    // Given by the shell's router; the screen's pages use their own stack.
    property QtObject navigationController: null
    // The sheet that asks for the parent's lock PIN (the parental-child area's), loaded by its address.
    property url parentGateSheetSource: "qrc:/qt/qml/VeskRuzav/ParentalChild/ParentGateSheet.qml"
    // The card that asks for the parent's lock PIN on a child's Mac: the parent gate's sheet, which a
    // grant closes (none: the gated taps only record the question).
    property Component parentUnlockCard: Component {
        AppLanguageModifier {
            Loader {
                id: gateSheetLoader
                objectName: "parentGateSheetLoader"
                anchors.fill: parent
                source: root.parentGateSheetSource
                Connections {
                    target: gateSheetLoader.item
                    ignoreUnknownSignals: true
                    function onUnlocked() { root.viewModel.askingParent = false }
                }
            }
        }
    }
    property MindfulPauseHomeViewModel viewModel: MindfulPauseHomeViewModel {}
    // The card in which targets are added: the setup view over a model the view model makes; a blank
    // card stands in while none can be made.
    property Component setupCard: Component {
        AppLanguageModifier {
            MindfulPauseSetupViewV2 {
                model: root.viewModel.makeSetupModel()
                onClosed: setupCover.isPresented = false
            }
        }
    }

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property color steadyGreen: MindfulPausePieces.mindfulPauseGreen(dark)
    readonly property color buildingAmber: MindfulPausePieces.mindfulPauseAmber(dark)
    readonly property color rateColor: viewModel.isSteady ? steadyGreen : buildingAmber
    readonly property color screenBackground: dark ? "black" : Qt.rgba(244 / 255, 242 / 255, 247 / 255, 1)

    function faded(color, alpha) { return Qt.rgba(color.r, color.g, color.b, alpha) }
    function openSummary() { stack.push(summaryPage) }
    function openApp(key, name) { stack.push(detailPage, { appKey: key, appName: name }) }
    function closePage() { stack.pop() }

    Component.onCompleted: viewModel.reload()

    Rectangle { anchors.fill: parent; color: root.screenBackground }

    Basic.StackView {
        id: stack
        objectName: "mindfulPauseStack"
        anchors.fill: parent
        initialItem: homePage
    }

    component PlainButton: T.AbstractButton {
        focusPolicy: Qt.NoFocus
        background: null
    }

    // A control that changes a setting. While settings may not be changed (a child's Mac without the
    // parent's unlock) the control is disabled and dimmed, and a tap on it asks for the parent's lock PIN.
    component GatedControl: Item {
        id: gated
        // Names the tap area ("<name>ParentGateTap").
        required property string gateName
        default property alias content: holder.data
        readonly property Item control: holder.children.length > 0 ? holder.children[0] : null
        implicitWidth: control ? control.implicitWidth : 0
        implicitHeight: control ? control.implicitHeight : 0
        Item {
            id: holder
            anchors.fill: parent
            enabled: root.viewModel.canChangeSettings
            opacity: enabled ? 1 : 0.5
        }
        MouseArea {
            objectName: gated.gateName + "ParentGateTap"
            anchors.fill: parent
            visible: !root.viewModel.canChangeSettings
            acceptedButtons: Qt.AllButtons
            onClicked: root.viewModel.mayChange()
        }
    }

    Component {
        id: homePage
        MacScreenTitle {
            title: qsTrId("Pause Before Opening")
            showsBack: true
            accessory: Component {
                Row {
                    spacing: 2
                    GatedControl {
                        gateName: "howItWorks"
                        PlainButton {
                            objectName: "howItWorksButton"
                            anchors.fill: parent
                            implicitWidth: 34
                            implicitHeight: 34
                            Accessible.name: qsTrId("How it works")
                            onClicked: if (root.viewModel.mayChange()) root.viewModel.hidesHowItWorks = false
                            contentItem: Item {
                                MindfulSymbol { anchors.centerIn: parent; name: "questionmark.circle"; pointSize: 16; color: root.colors.accentGreen }
                            }
                        }
                    }
                    GatedControl {
                        gateName: "add"
                        PlainButton {
                            objectName: "addButton"
                            anchors.fill: parent
                            implicitWidth: 34
                            implicitHeight: 34
                            onClicked: if (root.viewModel.mayChange()) root.viewModel.openSetup()
                            contentItem: Item {
                                MindfulSymbol { anchors.centerIn: parent; name: "plus"; pointSize: 16; weight: Font.DemiBold; color: root.colors.accentGreen }
                            }
                        }
                    }
                }
            }

            Basic.ScrollView {
                id: scroll
                anchors.fill: parent
                contentWidth: availableWidth
                Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOff

                ColumnLayout {
                    id: column
                    x: 16
                    width: scroll.availableWidth - 32
                    spacing: 0

                    Item { implicitHeight: 8 }

                    MindfulPauseHowItWorksCard {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 16
                        visible: !root.viewModel.hidesHowItWorks && root.viewModel.canChangeSettings
                        onGotIt: root.viewModel.hidesHowItWorks = true
                    }

                    // Summary card.
                    PlainButton {
                        objectName: "summaryCard"
                        Layout.fillWidth: true
                        implicitHeight: summaryColumn.implicitHeight + 52
                        onClicked: root.openSummary()
                        contentItem: BloomCard {
                            tint: root.rateColor
                            cornerRadius: 26
                            intensity: 1
                            edge: BloomEdge.Bottom
                            ColumnLayout {
                                id: summaryColumn
                                anchors.fill: parent
                                anchors.margins: 26
                                spacing: 0
                                RowLayout {
                                    Layout.fillWidth: true
                                    Text { text: qsTrId("Summary"); font: Theme.appFont(22, Font.Bold); color: root.colors.primaryLabel }
                                    Item { Layout.fillWidth: true }
                                    SymbolImage { name: "chevron.right"; pointSize: 15; weight: Font.DemiBold; color: root.colors.primaryLabel; opacity: 0.7 }
                                }
                                Text {
                                    Layout.topMargin: 18
                                    text: qsTrId("Today").toUpperCase()
                                    font: Theme.appFont(13, Font.DemiBold)
                                    color: root.faded(root.colors.primaryLabel, 0.5)
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Layout.topMargin: 4
                                    RowLayout {
                                        visible: root.viewModel.triggeredToday > 0
                                        spacing: 5
                                        MindfulPauseFigure {
                                            objectName: "todayPercent"
                                            text: root.viewModel.percentText
                                            size: 30
                                            color: root.rateColor
                                        }
                                        Text { text: qsTrId("let go"); font: Theme.appFont(15, Font.DemiBold); color: root.rateColor }
                                    }
                                    Text {
                                        objectName: "calmDay"
                                        visible: root.viewModel.triggeredToday === 0
                                        text: qsTrId("Calm day")
                                        font: Theme.appFont(24, Font.Bold)
                                        color: root.rateColor
                                    }
                                    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                                    Text {
                                        objectName: "todayCount"
                                        visible: root.viewModel.triggeredToday !== 0
                                        text: qsTrId("%lld of %lld").replace("%lld", Theme.count(root.viewModel.letGoToday)).replace("%lld", Theme.count(root.viewModel.triggeredToday))
                                        font: Theme.appFont(15, Font.DemiBold)
                                        color: root.faded(root.colors.primaryLabel, 0.6)
                                    }
                                }
                                MindfulPauseRateBar {
                                    objectName: "rateBar"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 10
                                    Layout.bottomMargin: 20
                                    rate: root.viewModel.rate
                                }
                                Text {
                                    text: qsTrId("All time").toUpperCase()
                                    font: Theme.appFont(13, Font.DemiBold)
                                    color: root.faded(root.colors.primaryLabel, 0.5)
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Layout.topMargin: 8
                                    spacing: 28
                                    ColumnLayout {
                                        spacing: 1
                                        MindfulPauseFigure { objectName: "preventedFigure"; text: root.viewModel.preventionsText; size: 30; color: root.colors.accentGreen }
                                        Text { text: qsTrId("Prevented"); font: Theme.appFont(14, Font.Medium); color: root.faded(root.colors.primaryLabel, 0.75) }
                                    }
                                    ColumnLayout {
                                        spacing: 1
                                        MindfulPauseFigure { objectName: "timeSavedFigure"; text: root.viewModel.timeSavedText; size: 30; color: root.colors.accentGreen }
                                        Text { text: qsTrId("Time saved"); font: Theme.appFont(14, Font.Medium); color: root.faded(root.colors.primaryLabel, 0.75) }
                                    }
                                    Item { Layout.fillWidth: true }
                                }
                            }
                        }
                    }

                    // Reset row.
                    GatedControl {
                        gateName: "reset"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        PlainButton {
                            objectName: "resetRow"
                            anchors.fill: parent
                            implicitHeight: resetRowLayout.implicitHeight + 32
                            // On a child's Mac the reset waits for the parent's lock PIN.
                            onClicked: if (root.viewModel.mayChange()) resetCover.isPresented = true
                            contentItem: GlassCard {
                                RowLayout {
                                    id: resetRowLayout
                                    anchors.fill: parent
                                    anchors.margins: 16
                                    spacing: 14
                                    Rectangle {
                                        Layout.alignment: Qt.AlignTop
                                        implicitWidth: 32
                                        implicitHeight: 32
                                        radius: 16
                                        color: root.faded(root.colors.accentGreen, 0.1)
                                        MindfulSymbol { anchors.centerIn: parent; name: "arrow.clockwise"; pointSize: 15; weight: Font.DemiBold; color: root.colors.accentGreen }
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 3
                                        Text { Layout.fillWidth: true; text: qsTrId("Pause again after"); font: Theme.appFont(16, Font.Bold); color: root.colors.primaryLabel }
                                        Text {
                                            Layout.fillWidth: true
                                            text: qsTrId("How soon a guarded app can interrupt you again once you continue to it.")
                                            wrapMode: Text.Wrap
                                            font: Theme.appFont(14, Font.DemiBold)
                                            color: root.faded(root.colors.primaryLabel, 0.6)
                                        }
                                    }
                                    RowLayout {
                                        Layout.alignment: Qt.AlignTop
                                        Layout.topMargin: 1
                                        spacing: 4
                                        Text { objectName: "resetLabel"; text: Theme.localeDigits(qsTrId(root.viewModel.resetLabel)); font: Theme.appFont(15, Font.DemiBold); color: root.colors.accentGreen }
                                        SymbolImage { name: "chevron.right"; pointSize: 12; weight: Font.DemiBold; color: root.colors.accentGreen }
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "resetMessage"
                        visible: root.viewModel.message !== ""
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        text: qsTrId(root.viewModel.message)
                        wrapMode: Text.Wrap
                        font: Theme.appFont(13, Font.Medium)
                        color: "#D93B30"
                    }

                    // Organisation section.
                    ColumnLayout {
                        objectName: "orgSection"
                        visible: root.viewModel.orgApps.length > 0
                        Layout.fillWidth: true
                        spacing: 8
                        RowLayout {
                            Layout.topMargin: 16
                            spacing: 6
                            MindfulSymbol { name: "checkmark.shield.fill"; pointSize: 14; color: root.colors.primaryLabel; knockoutColor: root.screenBackground }
                            Text { objectName: "orgTitle"; text: qsTrId(root.viewModel.orgTitle); font: Theme.appFont(14, Font.Medium); color: root.colors.primaryLabel }
                        }
                        GlassCard {
                            Layout.fillWidth: true
                            implicitHeight: orgColumn.implicitHeight
                            ColumnLayout {
                                id: orgColumn
                                anchors.fill: parent
                                spacing: 0
                                Repeater {
                                    model: root.viewModel.orgApps
                                    ColumnLayout {
                                        id: orgEntry
                                        required property var modelData
                                        required property int index
                                        Layout.fillWidth: true
                                        spacing: 0
                                        RowLayout {
                                            Layout.fillWidth: true
                                            Layout.margins: 16
                                            spacing: 12
                                            Item {
                                                Layout.alignment: Qt.AlignTop
                                                implicitWidth: 32
                                                implicitHeight: 32
                                                Image {
                                                    id: orgIcon
                                                    objectName: "orgIcon_" + orgEntry.modelData.key
                                                    anchors.fill: parent
                                                    visible: status === Image.Ready
                                                    source: orgEntry.modelData.iconUrl
                                                    sourceSize: Qt.size(64, 64)
                                                }
                                                MindfulSymbol {
                                                    anchors.fill: parent
                                                    // Also for an icon that cannot be drawn, not only for none.
                                                    visible: orgIcon.status !== Image.Ready
                                                    name: orgEntry.modelData.isWebsite ? "globe" : "app"
                                                    color: root.faded(root.colors.primaryLabel, 0.6)
                                                }
                                            }
                                            ColumnLayout {
                                                Layout.fillWidth: true
                                                spacing: 3
                                                Text { Layout.fillWidth: true; text: orgEntry.modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; font: Theme.appFont(16, Font.Bold); color: root.colors.primaryLabel }
                                                Text { text: orgEntry.modelData.breathesText; textFormat: Text.PlainText; font: Theme.appFont(13, Font.Medium); color: root.faded(root.colors.primaryLabel, 0.6) }
                                                Text { text: orgEntry.modelData.pausesAgainText; textFormat: Text.PlainText; font: Theme.appFont(13, Font.Medium); color: root.faded(root.colors.primaryLabel, 0.6) }
                                                Text { visible: orgEntry.modelData.opensText !== ""; text: orgEntry.modelData.opensText; textFormat: Text.PlainText; font: Theme.appFont(13, Font.Medium); color: root.faded(root.colors.primaryLabel, 0.6) }
                                            }
                                            PlainButton {
                                                objectName: "removeManaged"
                                                visible: root.viewModel.isParentUnlocked
                                                Layout.alignment: Qt.AlignTop
                                                implicitWidth: 20
                                                implicitHeight: 20
                                                onClicked: root.viewModel.removeManaged(orgEntry.modelData.key)
                                                contentItem: Item {
                                                    MindfulSymbol { anchors.centerIn: parent; name: "xmark.circle.fill"; pointSize: 16; color: root.colors.secondaryLabel }
                                                }
                                            }
                                            MindfulSymbol {
                                                objectName: "managedLock"
                                                visible: !root.viewModel.isParentUnlocked
                                                Layout.alignment: Qt.AlignTop
                                                name: "lock.fill"
                                                pointSize: 12
                                                color: root.colors.secondaryLabel
                                            }
                                        }
                                        Rectangle {
                                            visible: orgEntry.index < root.viewModel.orgApps.length - 1
                                            Layout.fillWidth: true
                                            Layout.leftMargin: 60
                                            implicitHeight: 1
                                            color: root.faded(root.colors.primaryLabel, 0.12)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // Apps header.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        Layout.bottomMargin: 12
                        spacing: 4
                        Text { text: qsTrId("Apps"); font: Theme.appFont(22, Font.Bold); color: root.colors.primaryLabel }
                        Text {
                            objectName: "appsSubtitle"
                            Layout.fillWidth: true
                            text: qsTrId(root.viewModel.appsSubtitle)
                            wrapMode: Text.Wrap
                            font: Theme.appFont(14, Font.Normal)
                            color: root.faded(root.colors.primaryLabel, 0.6)
                        }
                    }

                    // Apps grid.
                    GridLayout {
                        objectName: "appsGrid"
                        Layout.fillWidth: true
                        Layout.bottomMargin: 24
                        columns: 2
                        columnSpacing: 12
                        rowSpacing: 12

                        GatedControl {
                            gateName: "addTile"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            Layout.fillHeight: true
                            PlainButton {
                                objectName: "addTile"
                                anchors.fill: parent
                                implicitHeight: Math.max(62, addColumn.implicitHeight) + 32
                                onClicked: if (root.viewModel.mayChange()) root.viewModel.openSetup()
                                contentItem: GlassCard {
                                    ColumnLayout {
                                        id: addColumn
                                        anchors.centerIn: parent
                                        spacing: 12
                                        SymbolImage { Layout.alignment: Qt.AlignHCenter; name: "plus"; pointSize: 22; weight: Font.DemiBold; color: root.colors.primaryLabel }
                                        Text { Layout.alignment: Qt.AlignHCenter; text: qsTrId("Add"); font: Theme.appFont(17, Font.Bold); color: root.colors.primaryLabel }
                                    }
                                }
                            }
                        }

                        Repeater {
                            model: root.viewModel.apps
                            PlainButton {
                                id: tile
                                required property var modelData
                                objectName: "appTile"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 10
                                Layout.fillHeight: true
                                implicitHeight: tileColumn.implicitHeight + 32
                                onClicked: root.openApp(modelData.key, modelData.name)
                                contentItem: GlassCard {
                                    ColumnLayout {
                                        id: tileColumn
                                        anchors.fill: parent
                                        anchors.margins: 16
                                        spacing: 0
                                        RowLayout {
                                            Layout.fillWidth: true
                                            spacing: 6
                                            Text {
                                                objectName: "appTileName"
                                                Layout.fillWidth: true
                                                text: tile.modelData.name
                                                textFormat: Text.PlainText
                                                wrapMode: Text.WrapAnywhere
                                                font: Theme.appFont(17, Font.Bold)
                                                color: root.colors.primaryLabel
                                            }
                                            SymbolImage { Layout.alignment: Qt.AlignTop; Layout.topMargin: 3; name: "chevron.right"; pointSize: 12; weight: Font.DemiBold; color: root.faded(root.colors.primaryLabel, 0.4) }
                                        }
                                        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }
                                        MindfulPauseFigure { text: tile.modelData.minutesText; size: 22; color: root.colors.accentGreen }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: summaryPage
        MacScreenTitle {
            title: qsTrId("Summary")
            showsBack: true
            backAction: function() { stack.pop() }
            AppLanguageModifier {
                anchors.fill: parent
                MindfulPauseSummaryView {}
            }
        }
    }

    Component {
        id: detailPage
        MacScreenTitle {
            id: detailTitle
            property string appKey
            property string appName
            title: appName
            showsBack: true
            backAction: function() { stack.pop() }
            MindfulPauseAppDetailView {
                anchors.fill: parent
                app: detailTitle.appKey
                onRemoved: {
                    root.viewModel.reload()
                    stack.pop()
                }
            }
        }
    }

    Connections {
        target: root.viewModel
        function onShowSetupChanged() { setupCover.isPresented = root.viewModel.showSetup }
    }

    MacCardCover {
        id: setupCover
        objectName: "setupCover"
        size: Qt.size(720, 560)
        interactiveDismiss: true
        card: root.setupCard !== null && root.viewModel.makesSetup ? root.setupCard : setupStandIn
        onDismiss: {
            root.viewModel.showSetup = false
            root.viewModel.reload()
        }
    }

    Component {
        id: setupStandIn
        Rectangle {
            objectName: "setupStandIn"
            color: root.colors.appBackground
            MacCloseButton {}
        }
    }

    MacCardCover {
        objectName: "parentUnlockCover"
        isPresented: root.viewModel.askingParent && root.parentUnlockCard !== null
        size: Qt.size(360, 420)
        card: root.parentUnlockCard
        onDismiss: {
            root.viewModel.askingParent = false
            isPresented = Qt.binding(function () { return root.viewModel.askingParent && root.parentUnlockCard !== null })
        }
    }

    MacCardCover {
        id: resetCover
        objectName: "resetCover"
        size: Qt.size(480, 450)
        card: Component {
            AppLanguageModifier {
                PauseResetSheet { viewModel: root.viewModel }
            }
        }
    }
}
