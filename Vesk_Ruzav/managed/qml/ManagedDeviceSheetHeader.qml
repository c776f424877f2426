import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The header of the managed device screen's card sheets: the centred title and the close button, which
// closes the card the header is in.
Item {
    id: root

    property string title

    readonly property var colors: Theme.palette(root)

    implicitHeight: titleText.implicitHeight + 34

    Text {
        id: titleText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 84
        anchors.rightMargin: 84
        anchors.top: parent.top
        anchors.topMargin: 24
        text: root.title
        textFormat: Text.PlainText
        font: Theme.appFont(21, Font.DemiBold)
        color: root.colors.primaryLabel
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
    MacCloseButton { objectName: "sheetClose" }
}
