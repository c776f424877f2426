import QtQuick
import VeskRuzav.UiKit

// One row of the empty state's feature overview: a tinted circle with the symbol, then the title and its
// description, the circle centred on the texts. Information only.
Item {
    id: root

    property string icon
    property color iconColor: Theme.appGreen
    property string title
    property string description

    readonly property var colors: Theme.palette(root)

    implicitWidth: 44 + 16 + texts.implicitWidth
    implicitHeight: Math.max(44, texts.implicitHeight)

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 22
        color: Qt.rgba(root.iconColor.r, root.iconColor.g, root.iconColor.b, 0.15)

        ParentalControlSymbol {
            anchors.centerIn: parent
            name: root.icon
            pointSize: 18
            weight: Font.DemiBold
            color: root.iconColor
        }
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.title
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font: Theme.appFont(16, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        Text {
            width: parent.width
            text: root.description
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font: Theme.appFont(14, Font.Normal)
            color: root.colors.secondaryLabel
        }
    }
}
