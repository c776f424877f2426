import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// One row of the profile: the entry's tile, its title and a chevron; a click anywhere on the line
// reports `clicked`, and the screen's row actions decide what it does.
//
//     ProfileItemRow { item: { name: "about", titleKey: "About Us", symbol: "info.circle", tint: "green" } }
Item {
    id: root
    objectName: "profileRow_" + (item ? item.name : "")

    // {name, titleKey, symbol, tint}
    property var item: null
    readonly property var colors: Theme.palette(root)
    signal clicked()

    implicitHeight: 34
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Rectangle {
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            radius: 6
            color: root.item ? root.item.tint : "transparent"

            ProfileSymbol {
                anchors.centerIn: parent
                name: root.item ? root.item.symbol : ""
                pointSize: 14
                weight: Font.DemiBold
                color: "white"
            }
        }

        Text {
            objectName: "profileRowTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.item ? qsTrId(root.item.titleKey) : ""
            font: Theme.appFont(16, Font.Medium)
            color: root.colors.primaryLabel
        }

        ProfileSymbol {
            name: "chevron.forward"
            pointSize: 14
            weight: Font.Medium
            color: root.colors.secondaryLabel
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
