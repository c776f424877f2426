import QtQuick
import VeskRuzav.App

// Draws a full-window screen edge to edge: while it is shown the window has no visible title, a
// transparent title bar with the content under it, `fill` as its background, and it moves when its
// background is dragged; all of it goes back as it was when the screen goes away.
//
//     SeamlessTitleBar {
//         anchors.fill: parent
//         fill: Theme.palette(this).appBackground
//         MyScreen { anchors.fill: parent }
//     }
Item {
    id: root

    property color fill: "transparent"
    default property alias content: holder.data

    TitleBarStyler {
        id: styler
        objectName: "titleBarStyler"
        anchors.centerIn: parent
        width: 0
        height: 0
        fill: root.fill
    }

    // Dragging the background moves the styled window.
    DragHandler {
        target: null
        enabled: styler.isStyling
        onActiveChanged: {
            if (active)
                root.Window.window.startSystemMove()
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
