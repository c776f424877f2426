import QtQuick
import VeskRuzav.UiKit

// One target of the share card: its icon on a glass circle and its title, or a green checkmark and
// "Copied" while its copy confirmation shows. Brand titles are shown as they are in every language.
Item {
    id: root

    // {target, title, localizedTitle, image, templateImage, symbol}
    property var target: ({})
    property bool copied: false
    property color primary: Theme.palette(root).primaryLabel

    signal tapped()

    objectName: "shareTile_" + (target.target || "")
    implicitWidth: 80
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 6

        GlassCircle {
            id: circle
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 46

            SymbolImage {
                anchors.centerIn: parent
                visible: root.copied
                name: "checkmark"
                pointSize: 17
                weight: Font.DemiBold
                color: Theme.appGreen
            }
            AssetImage {
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: !root.copied && (root.target.image || "") !== ""
                name: root.target.image || ""
                templateColor: root.primary
            }
            SymbolImage {
                anchors.centerIn: parent
                visible: !root.copied && (root.target.symbol || "") !== ""
                name: root.target.symbol || ""
                pointSize: 17
                weight: Font.DemiBold
                color: root.primary
            }

            TapHandler {
                objectName: "shareTileTap"
                onTapped: root.tapped()
            }
        }

        Text {
            objectName: "shareTileLabel"
            width: parent.width
            text: root.copied ? qsTrId("Copied")
                              : root.target.localizedTitle ? qsTrId(root.target.title || "") : (root.target.title || "")
            textFormat: Text.PlainText
            font: Theme.appFont(11, Font.Medium)
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.7)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
        }
    }
}
