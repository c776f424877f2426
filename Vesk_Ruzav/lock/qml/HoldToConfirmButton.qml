import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Lock

// A capsule that runs its model's action only after being held for the model's duration: the fill
// grows from the leading edge while held and returns to empty on release or completion.
//
//     HoldToConfirmButton { hold: sheetModel.hold; title: "Hold to pause blocking for 1 hour" }
Item {
    id: root

    property HoldToConfirm hold: null
    // A text key shown while nothing is held.
    property string title
    readonly property real progress: hold !== null ? hold.progress : 0

    implicitHeight: 52
    implicitWidth: 320

    // The fill follows the ticks as they come and eases back to empty.
    property real shownProgress: progress
    Behavior on shownProgress {
        enabled: root.progress === 0
        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
    }

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.14)
        clip: true

        Rectangle {
            objectName: "holdFill"
            x: root.LayoutMirroring.enabled ? parent.width - width : 0
            width: parent.width * Math.min(1, root.shownProgress)
            height: parent.height
            radius: height / 2
            color: "#2FB36B"
        }
    }

    Text {
        objectName: "holdLabel"
        anchors.centerIn: parent
        text: root.progress > 0 ? qsTrId("Keep holding…") : qsTrId(root.title)
        font: Theme.appFont(16, Font.DemiBold)
        color: "white"
    }

    MouseArea {
        objectName: "holdArea"
        anchors.fill: parent
        onPressed: if (root.hold !== null) root.hold.press()
        onPositionChanged: if (pressed && root.hold !== null) root.hold.press()
        onReleased: if (root.hold !== null) root.hold.release()
        onCanceled: if (root.hold !== null) root.hold.release()
    }
}
