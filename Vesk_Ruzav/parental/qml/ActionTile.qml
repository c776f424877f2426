import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One action tile of the parental screen: a symbol and a text of up to two lines (a line feed in the text
// breaks it) on a glass card, stretched to the width it is given. The whole tile is one button.
T.AbstractButton {
    id: root

    property string symbol: ""
    // The text (the inherited `text`) may hold a line feed.

    readonly property var colors: Theme.palette(root)

    focusPolicy: Qt.NoFocus
    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: leftPadding + rightPadding + icon.width + 16 + label.implicitWidth
    implicitHeight: topPadding + bottomPadding + Math.max(icon.height, label.implicitHeight)
    Accessible.name: root.text

    background: GlassCard {}

    contentItem: Item {
        ParentalSymbol {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            name: root.symbol
            pointSize: 20
            color: root.colors.primaryLabel
        }
        Text {
            id: label
            objectName: "actionTileText"
            anchors.left: icon.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            text: root.text
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            font: Theme.appFont(14, Font.Medium)
            color: root.colors.primaryLabel
        }
    }
}
