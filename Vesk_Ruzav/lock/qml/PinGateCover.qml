import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Lock

// Shows the PIN pad for a PinGate while it asks: a card of 720 by 560 that neither the backdrop nor
// Escape closes; the pad's close button drops the waiting work.
//
//     PinGateCover { gate: viewModel.pinGate }
MacCardCover {
    id: cover

    property PinGate gate: null
    // "verify", or "remove" for a gate that removes the PIN (no emergency link).
    property string mode: "verify"

    isPresented: gate !== null && gate.isAsking
    interactiveDismiss: false
    size: Qt.size(720, 560)
    onDismiss: {
        if (gate !== null && gate.isAsking)
            gate.cancel()
    }

    card: Component {
        AppLanguageModifier {
            PinEntryView {
                objectName: "pinGateEntry"
                mode: cover.mode
                gate: cover.gate
                closeAction: function () { cover.gate.cancel() }
            }
        }
    }
}
