import QtQuick
import VeskRuzav.BlockerHome as BlockerHome
import VeskRuzav.Lock

// The Blocker tab's screen (under the shell's "Blocker" title).
BlockerHome.BlockerHomeView {
    id: screen
    objectName: "blockerHomeView"
    property string symbol: "hand.raised.fill"
    // Given by the shell's router.
    property QtObject navigationController: null

    PinGateCover { gate: screen.viewModel.pinGate }

    // A session row opens the session's detail in the shell.
    Connections {
        target: screen.viewModel
        function onOpenSessionDetail(id) {
            if (screen.navigationController)
                screen.navigationController.push("sessionDetail", { scheduleId: id })
        }
    }
}
