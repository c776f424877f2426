import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Home

// A guard group's toggle sheet, drawn light on dark for a 720 by 560 card: the group's title and
// subtitle, a switch per guard, for the risky-word group the "Standard" and "Strict" rows, and the two
// editors where the group shows them (`wordEditor`, `vpnEditor`: components the home screen hands in;
// none, nothing is shown). On a child's Mac without the parent's unlock the controls are disabled and a
// tap on them emits `parentGateRequested`; the close button always works.
//
//     RuzavToggleSheet { group: "vpnAndTor"; vpnEditor: Component { VpnAllowedAppsEditor {} } }
Item {
    id: root

    property alias group: sheetModel.group
    readonly property RuzavToggleSheetModel model: sheetModel
    property Component wordEditor: null
    property Component vpnEditor: null
    readonly property bool controlsEnabled: sheetModel.controlsEnabled
    signal parentGateRequested()

    readonly property string colorScheme: "dark"
    readonly property bool riskyWords: sheetModel.group === "riskyWords"
    readonly property bool hasBackdrop: AssetCatalog.hasImage(sheetModel.backdropImageName)

    implicitWidth: 720
    implicitHeight: 560

    RuzavToggleSheetModel {
        id: sheetModel
        onParentGateRequested: root.parentGateRequested()
    }

    // The backdrop: the group's picture, darkened, when the application has it; plain black otherwise.
    Rectangle {
        anchors.fill: parent
        color: root.hasBackdrop ? "black" : Qt.rgba(0, 0, 0, 0.9)
    }
    AssetImage {
        anchors.fill: parent
        visible: root.hasBackdrop
        name: root.hasBackdrop ? sheetModel.backdropImageName : ""
        opacity: 0.45
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        enabled: root.controlsEnabled
        opacity: root.controlsEnabled ? 1 : 0.55

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 0

            Item { Layout.preferredHeight: 60 }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: root.riskyWords ? 20 : 24
                Layout.rightMargin: root.riskyWords ? 20 : 24
                Layout.bottomMargin: 16
                spacing: 4
                Text {
                    objectName: "ruzavSheetTitle"
                    Layout.fillWidth: true
                    text: qsTrId(sheetModel.title)
                    textFormat: Text.PlainText
                    font: Theme.appFont(18, Font.Bold)
                    color: "white"
                    horizontalAlignment: root.riskyWords ? Text.AlignLeft : Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId(sheetModel.subtitle)
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.6)
                    horizontalAlignment: root.riskyWords ? Text.AlignLeft : Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: root.riskyWords ? 14 : 24
                spacing: 10

                Repeater {
                    model: sheetModel.rows
                    RuzavToggleRow {
                        required property var modelData
                        Layout.fillWidth: true
                        guard: modelData
                        isOn: modelData.isOn
                        isLocked: modelData.isLocked
                        lockCaption: sheetModel.lockCaption
                        onChangeRequested: on => sheetModel.setRuzav(modelData.id, on)
                    }
                }

                RiskLevelRow {
                    objectName: "ruzavLevelStandard"
                    Layout.fillWidth: true
                    visible: sheetModel.showsLevelRows
                    title: "Standard"
                    badge: "Recommended"
                    detail: "Explicit terms, porn sites and the worst abuse."
                    isSelected: !sheetModel.strict
                    isLocked: sheetModel.standardLocked
                    lockCaption: sheetModel.lockCaption
                    onSelectRequested: sheetModel.selectLevel("block_medium_risk", false)
                }
                RiskLevelRow {
                    objectName: "ruzavLevelStrict"
                    Layout.fillWidth: true
                    visible: sheetModel.showsLevelRows
                    title: "Strict"
                    detail: "Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages."
                    isSelected: sheetModel.strict
                    lockCaption: sheetModel.lockCaption
                    onSelectRequested: sheetModel.selectLevel("block_medium_risk", true)
                }
            }

            Loader {
                objectName: "ruzavWordEditor"
                Layout.fillWidth: true
                active: sheetModel.showsWordEditor && root.wordEditor !== null
                visible: active
                sourceComponent: root.wordEditor
            }
            Loader {
                objectName: "ruzavVpnEditor"
                Layout.fillWidth: true
                active: sheetModel.showsVpnEditor && root.vpnEditor !== null
                visible: active
                sourceComponent: root.vpnEditor
            }
        }
    }

    // Any tap on the disabled controls asks for the parent.
    MouseArea {
        objectName: "ruzavParentGateCatcher"
        anchors.fill: parent
        visible: !root.controlsEnabled
        onClicked: sheetModel.requestParent()
    }

    // A refused write of the parent's restriction.
    Rectangle {
        objectName: "ruzavSheetMessage"
        visible: sheetModel.message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: Math.min(parent.width - 48, messageText.implicitWidth + 32)
        height: messageText.implicitHeight + 16
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.14)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
        Text {
            id: messageText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 80)
            text: sheetModel.message !== "" ? qsTrId(sheetModel.message) : ""
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.DemiBold)
            color: "white"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        MouseArea { anchors.fill: parent; onClicked: sheetModel.message = "" }
    }

    MacCloseButton {}

    PinGateCover { gate: sheetModel.pinGate }
}
