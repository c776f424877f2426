import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The PIN pad: five digits, typed on the keypad or the keyboard. `mode` says what a full entry means
// (PinEntryModel): "setup" hands it on with `pinEntered`, "confirmSetup" compares it with `original`,
// "verify" and "remove" check it against the PIN (through `gate` when given). A match emits `matched`
// and runs `matchAction`; a rejection shakes and empties the dots. The close button emits
// `closeRequested` and runs `closeAction`.
//
//     PinEntryView {
//         mode: "verify"
//         matchAction: function () { ... }
//         closeAction: function () { ... }
//     }
Item {
    id: root

    property alias mode: model.mode
    property alias original: model.original
    property alias gate: model.gate
    property alias manager: model.manager
    property var matchAction: null
    property var closeAction: null
    // Whether the pad has a close button (every place that shows one gives it a close road).
    property bool closable: true
    readonly property alias model: model
    readonly property int pinLength: model.pinLength
    readonly property string entered: model.entered
    readonly property int shakeTrigger: model.shakeTrigger
    readonly property string errorText: model.errorText
    // The PIN store could not read the PIN (the pad then says so).
    readonly property bool storageUnavailable: model.manager !== null && model.manager.secureStorageUnavailable
    readonly property var colors: Theme.palette(root)

    signal matched()
    signal mismatched()
    signal pinEntered(string pin)
    signal closeRequested()

    implicitWidth: 720
    implicitHeight: 560
    focus: true

    function typeDigit(digit) {
        model.appendDigit(digit)
    }

    function deleteDigit() {
        model.deleteLast()
    }

    PinEntryModel {
        id: model
        onMatched: {
            root.matched()
            if (typeof root.matchAction === "function")
                root.matchAction()
        }
        onMismatched: root.mismatched()
        onPinEntered: pin => root.pinEntered(pin)
        onIsFullChanged: if (isFull) submitTimer.restart()
        onShowEmergencyChanged: if (!showEmergency) root.forceActiveFocus()
    }

    // The fifth dot shows filled for a moment before the entry is acted on.
    Timer {
        id: submitTimer
        interval: model.submitDelay
        onTriggered: model.submit()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            model.deleteLast()
            event.accepted = true
        } else if (model.handleKeyText(event.text)) {
            event.accepted = true
        }
    }

    function fade(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    // The pad's backdrop: the window colour with a soft green light from the top.
    Rectangle {
        objectName: "pinBackground"
        anchors.fill: parent
        color: root.colors.appBackground
        clip: true
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: root.fade(root.colors.accentGreen, Theme.isDarkAt(root) ? 0.16 : 0.12) }
                GradientStop { position: 0.6; color: "transparent" }
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0

        Text {
            objectName: "pinTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId(model.title)
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
        }
        PinDotsView {
            objectName: "pinDotsView"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            length: root.pinLength
            filled: root.entered.length
            shake: root.shakeTrigger
        }
        Text {
            objectName: "pinError"
            visible: root.errorText !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: root.errorText === "" ? "" : qsTrId(root.errorText)
            font: Theme.appFont(13, Font.DemiBold)
            color: "red"
        }
        // The PIN could not be read: no entry can match until it can.
        Text {
            objectName: "pinStorageUnavailable"
            visible: root.storageUnavailable
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.maximumWidth: 420
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTrId("Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.")
            font: Theme.appFont(13, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        PinKeypadView {
            objectName: "pinKeypad"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 48
            onDigit: value => root.typeDigit(value)
            onBackspace: root.deleteDigit()
        }
        T.AbstractButton {
            objectName: "pinEmergency"
            visible: model.hasEmergencyLink
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            focusPolicy: Qt.NoFocus
            onClicked: model.openEmergency()
            contentItem: Text {
                text: qsTrId("Emergency code")
                font: Theme.appFont(15, Font.DemiBold)
                color: root.fade(root.colors.primaryLabel, 0.7)
            }
        }
    }

    T.AbstractButton {
        objectName: "pinClose"
        visible: root.closable
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: 44
        height: 44
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTrId("Close")
        onClicked: {
            root.closeRequested()
            if (typeof root.closeAction === "function")
                root.closeAction()
        }
        background: GlassCircleTint {
            color: Theme.isDarkAt(root) ? "transparent" : "white"
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: "xmark"
                pointSize: 16
                weight: Font.Bold
            }
        }
    }

    // The emergency unlock sheet: 300 points high at the bottom of the pad, over a dimmed pad. Its close
    // button closes only the sheet. The sheet reports an accepted code with `valid()` (or calls
    // `validAction`) and asks to close with `closeRequested()` (or calls `dismissAction`).
    Item {
        id: emergencyLayer
        objectName: "pinEmergencyLayer"
        anchors.fill: parent
        visible: model.showEmergency

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.3)
            MouseArea { anchors.fill: parent }
        }

        Rectangle {
            id: sheet
            objectName: "pinEmergencySheet"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 300
            radius: 16
            color: root.colors.appBackground

            AppLanguageModifier {
                anchors.fill: parent
                Item {
                    Loader {
                        id: emergencySheet
                        objectName: "pinEmergencyLoader"
                        anchors.fill: parent
                        active: model.showEmergency && model.emergencySheetSource.toString() !== ""
                        source: model.emergencySheetSource
                        onLoaded: {
                            if ("validAction" in item)
                                item.validAction = function () { model.emergencyValid() }
                            if ("dismissAction" in item)
                                item.dismissAction = function () { model.closeEmergency() }
                        }
                    }
                    Connections {
                        target: emergencySheet.item
                        ignoreUnknownSignals: true
                        function onValid() { model.emergencyValid() }
                        function onCloseRequested() { model.closeEmergency() }
                    }
                    T.AbstractButton {
                        objectName: "pinEmergencyClose"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.topMargin: 16
                        anchors.rightMargin: 20
                        width: 44
                        height: 44
                        focusPolicy: Qt.NoFocus
                        Accessible.name: qsTrId("Close")
                        onClicked: model.closeEmergency()
                        background: TextButtonGlassEffect {}
                        contentItem: Item {
                            SymbolImage {
                                anchors.centerIn: parent
                                name: "xmark"
                                pointSize: 16
                                weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    // Keys typed anywhere in the window reach the pad once it is shown.
    Component.onCompleted: Qt.callLater(() => root.forceActiveFocus())
}
