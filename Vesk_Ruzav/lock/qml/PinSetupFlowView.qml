import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Lock

// Creating the PIN: the first pad, then (while the flow holds the first PIN) the confirm pad over it.
// The confirm step starts empty each time it shows.
//
//     PinSetupFlowView { flow: sectionModel.setupFlow }
Item {
    id: root

    property PinSetupFlow flow: null

    implicitWidth: 720
    implicitHeight: 560

    PinEntryView {
        id: firstStep
        objectName: "pinSetupFirst"
        anchors.fill: parent
        visible: root.flow === null || !root.flow.isConfirming
        focus: visible
        mode: "setup"
        onPinEntered: pin => root.flow.enterFirst(pin)
        closeAction: function () { root.flow.close() }
    }

    Loader {
        id: confirmStep
        objectName: "pinSetupConfirmLoader"
        anchors.fill: parent
        active: root.flow !== null && root.flow.isConfirming
        sourceComponent: PinEntryView {
            objectName: "pinSetupConfirm"
            mode: "confirmSetup"
            original: root.flow.firstPin
            onMatched: root.flow.confirmMatched()
            onMismatched: root.flow.restartAfterMismatch()
            closeAction: function () { root.flow.back() }
        }
        onLoaded: item.forceActiveFocus()
    }

    Connections {
        target: root.flow
        function onFirstPinChanged() {
            if (!root.flow.isConfirming)
                firstStep.forceActiveFocus()
        }
    }
}
