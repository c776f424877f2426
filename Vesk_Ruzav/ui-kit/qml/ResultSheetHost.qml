import QtQuick
import VeskRuzav.UiKit

// Presents a screen's result sheet: while `presentation` holds a model, a 250-point sheet with a drag
// indicator rises from the bottom of the host, over a dimmed backdrop. Its button clears the model and
// runs the follow-up; a click on the backdrop, Escape or macCardDismiss from inside only clear it.
// A new model while one is shown replaces the content.
//
//     ResultSheetPresentation { id: result }
//     ResultSheetHost { anchors.fill: parent; presentation: result }
Item {
    id: host

    property ResultSheetPresentation presentation: null
    readonly property bool shown: presentation !== null && presentation.isShown

    visible: shown
    z: 1000

    function dismiss() {
        if (presentation !== null)
            presentation.dismiss()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)

        MouseArea {
            objectName: "resultSheetBackdrop"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: host.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel
        objectName: "resultSheetPanel"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 800)
        height: 250
        radius: 20
        color: Theme.palette(panel).appBackground
        MacCardEnvironment.systemDismiss: function () { host.dismiss() }

        // Clicks on the sheet stay with it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Rectangle {
            objectName: "resultSheetDragIndicator"
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 5
            radius: 2.5
            color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
        }

        AppLanguageModifier {
            anchors.fill: parent
            // Follows the shown model: a new one replaces the texts in place.
            Loader {
                id: content
                anchors.fill: parent
                active: host.shown
                sourceComponent: Component {
                    ResultBottomSheet {
                        objectName: "resultBottomSheet"
                        property string shownId: host.presentation.modelId
                        model: host.presentation
                        onOkay: host.presentation.okay()
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: host.shown
        onActivated: host.dismiss()
    }
}
