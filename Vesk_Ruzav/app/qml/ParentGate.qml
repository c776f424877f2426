import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App

// Holds settings that only a parent may change on a child's Mac. While the Mac is a child's and no
// parent unlock is held, the content stays out of reach under a lock, and a tap anywhere on it asks for
// the parent's lock PIN in a sheet; a grant closes the sheet and opens the content. On other Macs the
// content is used directly.
Item {
    id: gate
    objectName: "parentGate"

    default property alias content: holder.data
    readonly property bool locked: MainTabViewModel.parentGateLocked
    // Whether the parent's lock PIN is being asked for.
    property bool asking: false
    // The sheet that asks for the PIN (the parental-child area's).
    property url sheetSource: "qrc:/qt/qml/VeskRuzav/ParentalChild/ParentGateSheet.qml"
    readonly property var colors: Theme.palette(gate)

    // An unlock ended some other way while asking: nothing more to ask for.
    onLockedChanged: if (!locked) asking = false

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

        // Keeps clicks from reaching the content underneath; a click asks for the PIN.
        MouseArea {
            objectName: "parentGateTap"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onClicked: gate.asking = true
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

    MacCardCover {
        id: sheet
        objectName: "parentGateCover"
        isPresented: gate.asking
        size: Qt.size(360, 420)
        card: Component {
            AppLanguageModifier {
                Loader {
                    id: sheetLoader
                    objectName: "parentGateSheetLoader"
                    anchors.fill: parent
                    source: gate.sheetSource

                    Connections {
                        target: sheetLoader.item
                        ignoreUnknownSignals: true
                        function onUnlocked() { gate.asking = false }
                    }
                }
            }
        }
        onDismiss: {
            gate.asking = false
            isPresented = Qt.binding(function () { return gate.asking })
        }
    }
}
