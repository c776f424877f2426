import QtQuick
import VeskRuzav.Lock

// The window lock's PIN pad: the lock module's pad checking against the stored PIN, telling the root
// view when the PIN matched or the user closed it.
Item {
    id: root

    property string mode: "verify"
    signal matched()
    signal closeRequested()

    implicitWidth: pad.implicitWidth
    implicitHeight: pad.implicitHeight

    PinEntryView {
        id: pad
        anchors.fill: parent
        matchAction: function () { root.matched() }
        closeAction: function () { root.closeRequested() }
    }
}
