import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Websites

// The icon of one rule item: a website's favicon tile, or an app's icon from its address with the
// name's first letter on a tile until the image is at hand (and when there is none).
//
//     ManagedPickerIcon { item: "example.com"; isWebsite: true; size: 30 }
Item {
    id: root

    property string item
    property string title: item
    property bool isWebsite: true
    property url iconUrl
    property real size: 30

    implicitWidth: size
    implicitHeight: size

    SiteFavicon {
        visible: root.isWebsite
        anchors.fill: parent
        domain: root.isWebsite ? root.item : ""
        size: root.size
    }

    Rectangle {
        visible: !root.isWebsite
        anchors.fill: parent
        radius: root.size * 0.24
        color: Qt.hsla((root.title.length * 47 + root.title.charCodeAt(0)) % 360 / 360, 0.55, 0.55, 1)
        clip: true

        Text {
            anchors.centerIn: parent
            visible: appImage.status !== Image.Ready
            text: root.title.length > 0 ? root.title.charAt(0).toUpperCase() : ""
            textFormat: Text.PlainText
            font: Theme.appFont(root.size * 0.5, Font.Bold)
            color: "white"
        }
        Image {
            id: appImage
            anchors.fill: parent
            visible: status === Image.Ready
            source: root.isWebsite ? "" : root.iconUrl
            sourceSize: Qt.size(root.size * 2, root.size * 2)
            fillMode: Image.PreserveAspectCrop
        }
    }
}
