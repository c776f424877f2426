import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit

// A small spinner and "Waiting for permission…", 8 apart, centred vertically.
Row {
    id: root
    objectName: "permissionWaitingRow"
    spacing: 8
    readonly property var colors: Theme.palette(root)

    BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        running: root.visible
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTrId("Waiting for permission…")
        font: Theme.appFont(14, Font.DemiBold)
        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.70)
    }
}
