import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One social application of the group block's strip: its picture (the known platforms) or a gray
// circle with its initial, and its name under it.
//
//     BlockedAppIcon { app: { packageName, appName, isSystemApp } }
ColumnLayout {
    id: root

    property var app: ({})

    readonly property string displayName: ParentalTabText.tileDisplayName(app)
    readonly property string asset: ParentalTabText.tileAsset(app.packageName || "")
    readonly property var colors: Theme.palette(root)

    objectName: "blockedAppIcon_" + (app.packageName || "")
    spacing: 4
    width: 60

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 36
        implicitHeight: 36

        AssetImage {
            objectName: "blockedAppIconImage"
            anchors.fill: parent
            visible: root.asset !== ""
            name: root.asset
        }
        Rectangle {
            objectName: "blockedAppIconLetter"
            anchors.fill: parent
            visible: root.asset === ""
            radius: width / 2
            color: "#8E8E93"
            Text {
                anchors.centerIn: parent
                text: ParentalTabText.initial(root.displayName)
                textFormat: Text.PlainText
                font: Theme.appFont(16, Font.Bold)
                color: "white"
            }
        }
    }
    Text {
        objectName: "blockedAppIconName"
        Layout.preferredWidth: 60
        horizontalAlignment: Text.AlignHCenter
        text: root.displayName
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideMiddle
        font: Theme.appFont(11, Font.Normal)
        color: root.colors.primaryLabel
    }
}
