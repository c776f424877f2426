import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The settings sheet's option row: a title and, while `selected`, the green check mark, on a glass
// capsule tinted and outlined in appGreen while selected. Whether it is selected comes from the value it
// stands for, never from the row.
T.AbstractButton {
    id: root

    property string title
    property bool selected: false
    readonly property var colors: Theme.palette(root)

    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.title
    Accessible.checkable: true
    Accessible.checked: selected

    background: GlassCard {
        radius: height / 2
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.selected ? Qt.rgba(52 / 255, 199 / 255, 89 / 255, 0.2) : "transparent"
            border.width: 1
            border.color: root.selected ? Theme.appGreen : "transparent"
        }
    }

    contentItem: Item {
        implicitHeight: titleLabel.implicitHeight
        Text {
            id: titleLabel
            anchors.left: parent.left
            anchors.right: check.left
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.appFont(16, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        PrayerSettingsSymbol {
            id: check
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            visible: root.selected
            name: "checkmark.circle.fill"
            pointSize: 20
            color: Theme.appGreen
            knockoutColor: "white"
        }
    }
}
