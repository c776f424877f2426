import QtQuick
import VeskRuzav.Lock as Lock

// The parent's emergency codes: the lock area's screen, pushed on a tab's stack.
Item {
    objectName: "emergencyCodesView"

    property var navigationController: null

    Lock.EmergencyCodesView {
        anchors.fill: parent
    }
}
