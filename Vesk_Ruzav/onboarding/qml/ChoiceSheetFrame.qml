import QtQuick
import VeskRuzav.UiKit

// The frame the language and appearance sheets share: the drag handle, then a scrolling column with the
// header (title and optional subtitle, text keys) and the rows (the frame's children), on the screen
// background; the close button in the corner.
Rectangle {
    id: root

    property string title
    property string subtitle
    // The space between the header and the first row.
    property real listTopSpacing: 4
    property bool closeButtonShown: true
    default property alias rows: list.data

    // The close button was clicked (it has asked the presenting card to close).
    signal closeClicked()

    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    Rectangle {
        objectName: "sheetDragHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 36
        height: 5
        radius: 2.5
        color: root.colors.secondaryLabel
        opacity: 0.3
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: 13
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width

            Item { width: 1; height: 48 - 13 }

            Column {
                x: 20
                width: parent.width - 40
                spacing: 6

                Text {
                    objectName: "sheetTitle"
                    width: parent.width
                    text: qsTrId(root.title)
                    font: Theme.appFont(24, Font.Black)
                    color: root.colors.primaryLabel
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "sheetSubtitle"
                    visible: root.subtitle !== ""
                    width: parent.width
                    text: qsTrId(root.subtitle)
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.primaryLabel
                    opacity: 0.6
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
            }

            Item { width: 1; height: root.listTopSpacing }

            Column {
                id: list
                x: 16
                width: parent.width - 32
                spacing: 8
            }

            Item { width: 1; height: 24 }
        }
    }

    MacCloseButton {
        objectName: "sheetCloseButton"
        visible: root.closeButtonShown
        onClicked: root.closeClicked()
    }
}
