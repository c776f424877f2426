import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One cell of the protection tab bar: the tab's symbol over its label, green when selected, else the
// primary colour at 70 %. The whole padded cell answers a tap. Made by ProtectionTabBar only.
T.AbstractButton {
    id: root

    // The tab's raw value (ProtectionTabs.all), its symbol and its label's text key.
    property int tab: 0
    property string symbol
    property string label
    property bool isSelected: false

    signal tapped()

    readonly property var colors: Theme.palette(root)
    property color tint: isSelected
        ? Theme.appGreen
        : Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.7)

    focusPolicy: Qt.NoFocus
    padding: 0
    topPadding: 6
    bottomPadding: 6
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    Accessible.name: qsTrId(root.label)

    onClicked: root.tapped()

    Behavior on tint { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    contentItem: Item {
        Column {
            id: column
            anchors.centerIn: parent
            spacing: 4
            ParentalSymbol {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24
                name: root.symbol
                pointSize: 20
                color: root.tint
            }
            Text {
                objectName: "protectionTabLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId(root.label)
                font: Theme.appFont(11, Font.Medium)
                color: root.tint
            }
        }
    }
}
