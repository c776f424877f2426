import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The application blocker: symbol, "Block Apps", "Reduce screen time" and the switch; while on, the
// "Add Apps" button that opens the add-apps card.
Item {
    id: root

    property bool isEnabled: false

    signal toggled(bool on)
    signal addApps()

    readonly property bool localEnabled: toggle.localEnabled
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    objectName: "appBlockerCard"
    implicitHeight: column.implicitHeight + 32

    GlassCard { anchors.fill: parent }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ProtectionSymbol {
                name: "apps.iphone"
                pointSize: 22
                color: tint.red
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: qsTrId("Block Apps")
                    elide: Text.ElideRight
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: qsTrId("Reduce screen time")
                    elide: Text.ElideRight
                    font: Theme.appFont(14, Font.Normal)
                    color: root.colors.secondaryLabel
                }
            }
            ProtectionSwitch {
                id: toggle
                objectName: "appBlockerSwitch"
                accessibleName: qsTrId("Block Apps")
                isEnabled: root.isEnabled
                onToggledTo: (on) => root.toggled(on)
            }
        }

        T.AbstractButton {
            id: addButton
            objectName: "appBlockerAddApps"
            visible: root.localEnabled
            Layout.fillWidth: true
            Layout.topMargin: 8
            topPadding: 12
            bottomPadding: 12
            implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Add Apps")
            onClicked: root.addApps()

            background: Rectangle {
                radius: height / 2
                color: Qt.rgba(tint.green.r, tint.green.g, tint.green.b, addButton.pressed ? 0.2 : 0.1)
                border.width: 1
                border.color: tint.green
            }
            contentItem: Item {
                implicitHeight: label.implicitHeight
                RowLayout {
                    id: label
                    anchors.centerIn: parent
                    spacing: 6
                    ProtectionSymbol {
                        name: "square.grid.2x2"
                        pointSize: 14
                        color: tint.green
                    }
                    Text {
                        text: qsTrId("Add Apps")
                        font: Theme.appFont(15, Font.Medium)
                        color: tint.green
                    }
                }
            }
        }
    }
}
