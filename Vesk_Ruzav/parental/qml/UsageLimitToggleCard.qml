import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The screen-time limits' card: symbol, title, a subtitle that counts the limits and the switch; while
// on, the "Add Apps" button that opens the add-limit card.
Item {
    id: root

    property bool isEnabled: false
    property int limitCount: 0

    signal toggled(bool on)
    signal addApps()

    readonly property bool localEnabled: toggle.localEnabled
    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    objectName: "usageLimitCard"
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
                name: "timer"
                pointSize: 22
                weight: Font.DemiBold
                color: tint.blue
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: qsTrId("Screen Time Limits")
                    elide: Text.ElideRight
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "usageLimitSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    // Made from pieces at run time, shown as it is.
                    text: ParentalTabText.usageLimitSubtitle(root.localEnabled, root.limitCount)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.appFont(14, Font.Medium)
                    color: root.localEnabled ? tint.blue : root.colors.secondaryLabel
                }
            }
            ProtectionSwitch {
                id: toggle
                objectName: "usageLimitSwitch"
                accessibleName: qsTrId("Screen Time Limits")
                isEnabled: root.isEnabled
                onToggledTo: (on) => root.toggled(on)
            }
        }

        T.AbstractButton {
            id: addButton
            objectName: "usageLimitAddApps"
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
                color: Qt.rgba(tint.blue.r, tint.blue.g, tint.blue.b, addButton.pressed ? 0.25 : 0.15)
                border.width: 1.25
                border.color: tint.blue
            }
            contentItem: Item {
                implicitHeight: label.implicitHeight
                RowLayout {
                    id: label
                    anchors.centerIn: parent
                    spacing: 6
                    ProtectionSymbol {
                        name: "plus.circle"
                        pointSize: 15
                        weight: Font.DemiBold
                        color: tint.blue
                    }
                    Text {
                        text: qsTrId("Add Apps")
                        font: Theme.appFont(15, Font.DemiBold)
                        color: tint.blue
                    }
                }
            }
        }
    }
}
