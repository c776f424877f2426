import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The bottom row of an editor sheet, full-bleed on the surface colour under a divider: two lines of
// summary (shown as given: the caller composes them) and, at the end, the caller's control.
//
//     SheetFooter {
//         head: editor.summaryHead          // first line, bold
//         detail: editor.summaryDetail      // second line
//         SaveButton { label: "Start Block"; onAction: editor.save() }   // the trailing view
//     }
Rectangle {
    id: root

    property string head
    property string detail
    default property alias trailing: trailingSlot.data

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    color: colors.cardBackground
    implicitWidth: row.implicitWidth + 64
    implicitHeight: row.implicitHeight + 36

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.topMargin: 18
        anchors.bottomMargin: 18
        spacing: 16

        Column {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 1

            Text {
                objectName: "sheetFooterHead"
                width: parent.width
                text: root.head
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.appFont(15, Font.Bold)
                color: root.primary
            }
            Text {
                objectName: "sheetFooterDetail"
                width: parent.width
                text: root.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.appFont(13, Font.Normal)
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
            }
        }

        Item {
            Layout.minimumWidth: 12
            Layout.preferredWidth: 12
        }

        Row {
            id: trailingSlot
            Layout.alignment: Qt.AlignVCenter
        }
    }

    // The divider along the top edge.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
    }
}
