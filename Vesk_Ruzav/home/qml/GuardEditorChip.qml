import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One chip of the guard editors, white on the guard sheet's dark backdrop: an optional application
// icon, the title (plain text, one line) and a trailing mark ("xmark", or "lock.fill" when locked), on an
// ultra-thin material capsule with a white hairline. A tap anywhere on it emits `tapped`.
T.AbstractButton {
    id: chip

    property string title
    property bool locked: false
    property bool showsIcon: false
    // Where the application's icon loads from (its model's iconUrl); "" draws the generic application icon.
    property url iconUrl: ""
    // Said of a locked chip.
    property string lockCaption: ""

    signal tapped()

    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    implicitWidth: content.implicitWidth + leftPadding + rightPadding
    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    Accessible.name: locked && lockCaption !== "" ? title + ", " + lockCaption : title
    onClicked: chip.tapped()

    background: Rectangle {
        radius: height / 2
        color: Theme.colors(true).ultraThinMaterial
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            spacing: 6
            Item {
                id: iconBox
                visible: chip.showsIcon
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: icon
                    objectName: "chipIcon"
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: chip.iconUrl
                    sourceSize: Qt.size(32, 32)
                }
                // The generic application icon.
                Rectangle {
                    anchors.fill: parent
                    visible: icon.status !== Image.Ready
                    radius: 4
                    color: Qt.rgba(1, 1, 1, 0.22)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                    Rectangle {
                        anchors.centerIn: parent
                        width: 8
                        height: 8
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
            Text {
                objectName: "chipTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.appFont(13, Font.DemiBold)
                color: Qt.rgba(1, 1, 1, chip.locked ? 0.55 : 1)
            }
            DrawnSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.locked ? "lock.fill" : "xmark"
                pointSize: 10
                weight: Font.Bold
                color: Qt.rgba(1, 1, 1, 0.6)
                knockoutColor: "transparent"
            }
        }
    }
}
