import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit

// The green full-width call-to-action capsule of the first-run steps: a bold white title of 16 points,
// 16 above and below, on a capsule of the application's green; the whole capsule takes the click.
// `clicked()` once per click while enabled; `toolTip` shows on hover when it is not empty. Callers that
// grey out a disabled button set its opacity themselves.
Item {
    id: root
    objectName: "permissionPillButton"

    property string title
    property string toolTip
    signal clicked()

    implicitWidth: label.implicitWidth + 48
    implicitHeight: label.implicitHeight + 32
    activeFocusOnTab: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.appGreen
        opacity: area.pressed ? 0.85 : 1
    }

    Text {
        id: label
        objectName: "permissionPillTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.title
        font: Theme.appFont(16, Font.Bold)
        color: "white"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onSpacePressed: if (root.enabled) root.clicked()

    ToolTip.visible: root.toolTip.length > 0 && area.containsMouse
    ToolTip.text: root.toolTip
    ToolTip.delay: 500
}
