import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// A card of profile rows with a divider between two rows (none after the last).
GlassCard {
    id: root

    // Rows: {name, titleKey, symbol, tint}.
    property var items: []
    readonly property var colors: Theme.palette(root)
    signal activated(string name)

    implicitHeight: rows.implicitHeight + 40

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 20
        spacing: 0

        Repeater {
            model: root.items
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                ProfileItemRow {
                    Layout.fillWidth: true
                    item: modelData
                    onClicked: root.activated(modelData.name)
                }
                Rectangle {
                    objectName: "rowDivider"
                    visible: index < root.items.length - 1
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    implicitHeight: 1
                    color: root.colors.primaryLabel
                    opacity: 0.1
                }
            }
        }
    }
}
