import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// One tile of the managed device screen on the glass card (14 of padding): the icon or a number at the
// top start, the accessory (a pill or a switch) at the top end, the title at the bottom. `clicked` is
// emitted for the whole tile when `clickable`; a tile with a switch is not clickable. `singleRow` lays the
// icon, the title and the accessory out in one row.
GlassCard {
    id: root

    property string title
    property string icon
    // Shown in place of the icon when not negative.
    property int number: -1
    property bool singleRow: false
    property bool clickable: true
    default property alias accessory: accessoryHolder.data

    signal clicked()

    readonly property var colors: Theme.palette(root)

    implicitWidth: 150
    implicitHeight: (singleRow ? Math.max(iconItem.implicitHeight, titleText.implicitHeight,
                                           accessoryHolder.implicitHeight)
                               : topRow.implicitHeight + 14 + titleText.implicitHeight) + 28

    Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
    Accessible.name: title

    GridLayout {
        id: topRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        columns: root.singleRow ? 4 : 3
        columnSpacing: root.singleRow ? 12 : 8

        Item {
            id: iconItem
            Layout.alignment: root.singleRow ? Qt.AlignVCenter : Qt.AlignTop
            implicitWidth: root.number >= 0 ? numberText.implicitWidth : 40
            implicitHeight: root.number >= 0 ? numberText.implicitHeight : 40

            SymbolCircle {
                anchors.fill: parent
                visible: root.number < 0
                name: root.icon
                size: 40
            }
            Text {
                id: numberText
                objectName: "tileNumber"
                visible: root.number >= 0
                text: String(root.number)
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 40
                font.bold: true
                color: root.colors.primaryLabel
            }
        }
        Text {
            visible: root.singleRow
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.appFont(16, Font.Bold)
            color: root.colors.primaryLabel
            wrapMode: Text.Wrap
        }
        Item { Layout.fillWidth: !root.singleRow; Layout.minimumWidth: 8 }
        Item {
            id: accessoryHolder
            Layout.alignment: root.singleRow ? Qt.AlignVCenter : Qt.AlignTop
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    Text {
        id: titleText
        visible: !root.singleRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        text: root.title
        textFormat: Text.PlainText
        font: Theme.appFont(16, Font.Bold)
        color: root.colors.primaryLabel
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    TapHandler {
        enabled: root.clickable
        onTapped: root.clicked()
    }
}
