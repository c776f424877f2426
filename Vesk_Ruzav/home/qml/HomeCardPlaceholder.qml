import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// Stands in for a card or sheet that the home screen places but another part of the application
// draws, until that part is given to the screen: a plain card that reports its tap.
T.AbstractButton {
    id: root

    // The card's kind ("status", a guard group ...) and the guard group it shows, if any.
    property string kind
    property string group
    property var homeModel: null
    signal tapped()

    readonly property var colors: Theme.palette(root)

    implicitWidth: 200
    implicitHeight: 150
    focusPolicy: Qt.NoFocus
    onClicked: tapped()

    background: Rectangle {
        radius: 20
        color: root.colors.cardBackground
        border.width: 1
        border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.08)
    }
    contentItem: Item {
        Text {
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.group !== "" ? root.group : root.kind
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Medium)
            color: root.colors.secondaryLabel
        }
    }
}
