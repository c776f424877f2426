import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Organisation

// The sync toast over a window's content: the pill of SyncToast's message at the top centre, 16 pixels
// down, sliding in from the top edge and fading, and leaving the same way (0.22 s). Without a message it
// shows nothing and takes no input. The host lays it over its whole content:
//
//     SyncToastOverlay { anchors.fill: parent }
Item {
    id: overlay
    objectName: "syncToastOverlay"

    // The toast shown; the shared one unless the host gives another.
    property var toast: SyncToast
    readonly property string message: toast ? toast.message : ""
    readonly property bool showing: message !== ""
    // The text stays on the pill while it leaves.
    property string shownText: ""

    onMessageChanged: {
        if (message !== "")
            shownText = message
    }
    Component.onCompleted: shownText = message

    ToastPill {
        id: pill
        objectName: "syncToastPill"
        anchors.horizontalCenter: parent.horizontalCenter
        text: overlay.shownText
        visible: opacity > 0
        opacity: overlay.showing ? 1 : 0
        y: overlay.showing ? 16 : -height

        Behavior on opacity {
            NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
        }
        Behavior on y {
            NumberAnimation { duration: 220; easing.type: Easing.InOutQuad }
        }
    }
}
