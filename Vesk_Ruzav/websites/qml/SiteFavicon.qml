import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Websites

// A square tile with a website's icon: the icon on white, inset by a fifth of the edge, once it is at
// hand (from the cache at once, else when its load ends); until then, and when there is none, the
// domain's first letter in white on the domain's colour. Rounded corners of 0.3 × the edge.
//
//     SiteFavicon { domain: "example.com"; size: 34 }
Item {
    id: root

    property string domain
    property real size: 34

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        id: tile
        objectName: "siteFaviconTile"
        anchors.fill: parent
        radius: 0.3 * root.size
        color: image.hasIcon ? "white" : SiteFaviconStyle.letterColor(root.domain)
        clip: true

        Text {
            objectName: "siteFaviconLetter"
            anchors.centerIn: parent
            visible: !image.hasIcon
            text: SiteFaviconStyle.letter(root.domain)
            textFormat: Text.PlainText
            color: "white"
            font: Theme.appFont(0.44 * root.size, Font.Bold)
        }

        SiteFaviconImage {
            id: image
            objectName: "siteFaviconImage"
            anchors.fill: parent
            anchors.margins: 0.2 * root.size
            domain: root.domain
            visible: hasIcon
        }
    }
}
