import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import VeskRuzav.UiKit

// One card of the role chooser: a drawn symbol of the role in a tile, its title and subtitle. The
// selected card is outlined in green; a card that cannot be chosen now is dimmed and takes no clicks.
AbstractButton {
    id: root

    // "personal", "family_child" or "fleet": picks the symbol.
    property string role
    property string title
    property string subtitle
    property bool selected: false
    readonly property var colors: Theme.palette(root)
    readonly property color ink: Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.6)

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4
    implicitHeight: 72
    padding: 12
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: 15
        color: root.colors.cardBackground
        border.width: root.selected ? 1.5 : 1
        border.color: root.selected ? Theme.appGreen
                                    : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                              root.colors.primaryLabel.b, 0.08)
    }

    contentItem: Row {
        spacing: 14

        Rectangle {
            id: tile
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 11
            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.07)

            Shape {
                objectName: "roleSymbol"
                anchors.centerIn: parent
                width: 24
                height: 24

                ShapePath {
                    strokeColor: root.ink
                    strokeWidth: 1.8
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    PathSvg {
                        path: root.role === "personal"
                              ? "M 5 6 L 19 6 L 19 16 L 5 16 Z M 2.5 19 L 21.5 19"
                              : root.role === "family_child"
                                ? "M 7.5 4 A 2 2 0 1 0 7.5 8 A 2 2 0 1 0 7.5 4 M 7.5 10 L 7.5 20 M 4.5 13 L 10.5 13 "
                                  + "M 16.5 9 A 1.6 1.6 0 1 0 16.5 12.2 A 1.6 1.6 0 1 0 16.5 9 M 16.5 14 L 16.5 20 "
                                  + "M 10.5 13 L 14 15.5"
                                : "M 4 21 L 4 7 L 12 3 L 12 21 M 12 10 L 20 10 L 20 21 M 2.5 21 L 21.5 21 "
                                  + "M 7 9 L 9 9 M 7 13 L 9 13 M 7 17 L 9 17 M 15 14 L 17 14 M 15 17 L 17 17"
                    }
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - tile.width - parent.spacing
            spacing: 2

            Text {
                objectName: "roleCardTitle"
                width: parent.width
                // A title longer than the card is wide takes a second line rather than losing its end.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.title
                font: Theme.appFont(15, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "roleCardSubtitle"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.subtitle
                font: Theme.appFont(13)
                color: root.colors.primaryLabel
                opacity: 0.45
            }
        }
    }
}
