import QtQuick
import VeskRuzav.UiKit

// The profile screen's one-line capsule naming who manages this Mac; nothing on a personal Mac or while
// signed out.
//
//     ManagedDeviceProfileCapsule { viewModel: noteModel }
GlassCard {
    id: root
    objectName: "managedDeviceProfileCapsule"

    // The managed-device note's view model (ManagedDeviceSidebarNoteModel).
    property QtObject viewModel: null

    readonly property bool shown: viewModel !== null && viewModel.hasStatusCard

    visible: shown
    implicitWidth: shown ? row.implicitWidth + 32 : 0
    implicitHeight: shown ? row.implicitHeight + 20 : 0

    AccentGradientFill {
        anchors.centerIn: parent
        width: row.implicitWidth
        height: row.implicitHeight

        Row {
            id: row
            spacing: 6

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: Theme.availableSymbolName(root.viewModel ? root.viewModel.capsuleSymbol : "", ["checkmark"])
                pointSize: 15
                weight: Font.DemiBold
                color: Theme.palette(root).accentGreen
            }

            Text {
                objectName: "capsuleTitle"
                anchors.verticalCenter: parent.verticalCenter
                maximumLineCount: 1
                // An organisation's name is shown exactly as given.
                textFormat: Text.PlainText
                text: !root.viewModel ? ""
                      : root.viewModel.titleIsVerbatim ? root.viewModel.title : qsTrId(root.viewModel.title)
                font: Theme.appFont(15, Font.DemiBold)
                color: Theme.palette(root).accentGreen
            }
        }
    }
}
