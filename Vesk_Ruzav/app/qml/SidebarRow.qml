import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One row of the sidebar: a rounded button, filled with the selection colour while selected, the whole
// rectangle clickable. The tab rows and the account button are rows.
T.AbstractButton {
    id: row

    property bool selected: false
    default property alias content: layout.data
    readonly property var colors: Theme.palette(row)

    implicitWidth: layout.implicitWidth + 20
    implicitHeight: layout.implicitHeight + 16
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    background: Rectangle {
        radius: 8
        color: row.selected ? row.colors.selectionFill : "transparent"
    }

    contentItem: Item {
        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 10
        }
    }
}
