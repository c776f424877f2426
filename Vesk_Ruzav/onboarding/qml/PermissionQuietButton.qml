import QtQuick
import VeskRuzav.UiKit

// A plain text button of the first-run steps: its title in 14-point semibold, in `tint`, no background.
Item {
    id: root
    objectName: "permissionQuietButton"

    property string title
    property color tint: Theme.palette(root).secondaryLabel
    signal clicked()

    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 8
    activeFocusOnTab: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        font: Theme.appFont(14, Font.DemiBold)
        color: root.tint
        opacity: area.pressed ? 0.6 : 1
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onSpacePressed: if (root.enabled) root.clicked()
}
