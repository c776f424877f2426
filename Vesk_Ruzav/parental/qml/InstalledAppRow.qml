import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One application installed on a child device: its initial in a circle, its name (the package name when
// it has none) and its package name.
Item {
    id: root

    // {packageName, appName, displayName, initial} (DeviceDetailsViewModel.visibleApps).
    property var app: ({})

    readonly property var colors: Theme.palette(root)
    readonly property color tertiaryFill: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: root.tertiaryFill
            Text {
                objectName: "installedAppInitial"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: root.app.initial !== undefined ? root.app.initial : ""
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.secondaryLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "installedAppName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: root.app.displayName !== undefined ? root.app.displayName : ""
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.appFont(15, Font.Medium)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "installedAppPackage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: root.app.packageName !== undefined ? root.app.packageName : ""
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.appFont(12, Font.Normal)
                color: root.colors.secondaryLabel
            }
        }
    }
}
