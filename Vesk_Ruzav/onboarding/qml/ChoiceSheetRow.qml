import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One choice of a sheet: the leading picture (`leading`), the text, and the check mark on the selected
// row, on the card surface, tinted and outlined in green while selected.
T.AbstractButton {
    id: root

    property bool selected: false
    // The text shown as it is given (the caller translates).
    property string label
    property Component leading: null

    readonly property var colors: Theme.palette(root)

    implicitHeight: row.implicitHeight + 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: label
    Accessible.checked: selected

    background: GlassCard {
        shape: Surface.Capsule
        strokeColor: "transparent"

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.selected ? Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g,
                                           root.colors.accentGreen.b, 0.2)
                                 : (root.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.06) : "transparent")
            border.width: 1
            border.color: root.selected ? root.colors.accentGreen : "transparent"
        }
    }

    contentItem: Item {
        implicitHeight: row.implicitHeight

        Row {
            id: row
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Loader {
                id: leadingLoader
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                sourceComponent: root.leading
            }
            Text {
                objectName: "choiceRowLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - leadingLoader.width - check.width - 2 * row.spacing
                text: root.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
                horizontalAlignment: Text.AlignLeft
            }
            ChoiceGlyph {
                id: check
                objectName: "choiceRowCheck"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "checkmark.circle.fill"
                color: root.colors.accentGreen
                innerColor: root.colors.accentForeground
                opacity: root.selected ? 1 : 0
            }
        }
    }
}
