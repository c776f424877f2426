import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App

// Holds settings that only a parent may change on a child's Mac. While the Mac is a child's and no
// parent unlock is held, the content stays out of reach under a lock until the parent unlocks it; on
// other Macs the content is used directly.
Item {
    id: gate
    objectName: "parentGate"

    default property alias content: holder.data
    readonly property bool locked: MainTabViewModel.parentGateLocked
    // Whether the parent's lock PIN is being asked for.
    property bool asking: false
    readonly property var colors: Theme.palette(gate)

    Item {
        id: holder
        anchors.fill: parent
        enabled: !gate.locked
        opacity: gate.locked ? 0.35 : 1
    }

    Item {
        objectName: "parentGateLock"
        anchors.fill: parent
        visible: gate.locked

        // Keeps clicks from reaching the content underneath.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
        }

        AccentGradientFill {
            anchors.centerIn: parent
            TabSymbol {
                name: "lock.fill"
                pointSize: 40
                color: gate.colors.accentGreen
            }
        }
    }
}
