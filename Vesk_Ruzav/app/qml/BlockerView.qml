import QtQuick
import VeskRuzav.BlockerHome as BlockerHome
import VeskRuzav.Lock

// The time limits: the user's daily limits, the organisation's read-only ones, and the setup sheet.
BlockerHome.BlockerView {
    id: screen
    objectName: "blockerView"
    property string symbol: "hand.raised"
    // Given by the shell's router.
    property QtObject navigationController: null

    PinGateCover { gate: screen.viewModel.pinGate }
}
