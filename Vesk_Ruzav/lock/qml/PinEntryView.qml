import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The PIN pad, in the verify mode: five digits, typed on the keypad or the keyboard. A full entry is
// checked with `verify`; on a match `matchAction` runs, otherwise the dots shake and empty.
//
//     PinEntryView {
//         matchAction: function () { ... }
//         closeAction: function () { ... }   // optional: shows the close button
//     }
Item {
    id: root

    property int pinLength: 5
    // Checks a full entry; by default against the stored PIN.
    property var verify: function (pin) { return PinCodeManager.verifyPin(pin) }
    property var matchAction: null
    // When set, the pad has a close button that runs it.
    property var closeAction: null
    // A text key shown in red under the dots (absent: nothing).
    property string errorText

    property string entered
    property real shakeTrigger: 0
    readonly property var colors: Theme.palette(root)

    implicitWidth: 720
    implicitHeight: 560
    focus: true

    function typeDigit(digit) {
        if (entered.length >= pinLength)
            return
        errorText = ""
        entered += String(digit)
        if (entered.length === pinLength)
            submit()
    }

    function deleteDigit() {
        errorText = ""
        entered = entered.slice(0, -1)
    }

    function submit() {
        const pin = entered
        if (typeof verify === "function" && verify(pin)) {
            if (typeof matchAction === "function")
                matchAction()
            return
        }
        shakeTrigger += 1
        entered = ""
    }

    Keys.onPressed: event => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            typeDigit(event.key - Qt.Key_0)
            event.accepted = true
        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            deleteDigit()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0

        Text {
            objectName: "pinTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("Enter PIN Code")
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
        PinKeypadView {
            objectName: "pinKeypad"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 48
            onDigit: value => root.typeDigit(value)
            onBackspace: root.deleteDigit()
        }
    }

    T.AbstractButton {
        objectName: "pinClose"
        visible: typeof root.closeAction === "function"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: 44
        height: 44
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTrId("Close")
        onClicked: root.closeAction()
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

    // Keys typed anywhere in the window reach the pad once it is shown.
    Component.onCompleted: Qt.callLater(() => root.forceActiveFocus())
}
