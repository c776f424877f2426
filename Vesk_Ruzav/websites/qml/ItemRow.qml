import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Websites

// A list row on the card colour: the caller's content, an info button when `hasInfo`, flexible space,
// and a remove button when `hasRemove`.
//
//     ItemRow {
//         hasRemove: true
//         onRemove: list.removeAt(index)
//         SiteFavicon { domain: modelData }
//         Text { text: modelData; textFormat: Text.PlainText }
//     }
Rectangle {
    id: root

    property bool hasInfo: false
    property bool hasRemove: false
    default property alias content: contentRow.data

    signal info()
    signal remove()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    color: colors.cardBackground
    implicitWidth: layout.implicitWidth + 32
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        Row {
            id: contentRow
            objectName: "itemRowContent"
            Layout.alignment: Qt.AlignVCenter
            spacing: 10
        }

        T.AbstractButton {
            id: infoButton
            objectName: "itemRowInfo"
            visible: root.hasInfo
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: infoSymbol.implicitWidth
            implicitHeight: infoSymbol.implicitHeight
            Accessible.name: qsTrId("Show websites")
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("Show websites")
            ToolTip.delay: 500
            onClicked: root.info()
            contentItem: WebsiteSymbol {
                id: infoSymbol
                name: "info.circle"
                pointSize: 16
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
            }
        }

        Item { Layout.fillWidth: true }

        T.AbstractButton {
            objectName: "itemRowRemove"
            visible: root.hasRemove
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: removeSymbol.implicitWidth
            implicitHeight: removeSymbol.implicitHeight
            Accessible.name: qsTrId("Remove")
            onClicked: root.remove()
            contentItem: WebsiteSymbol {
                id: removeSymbol
                name: "xmark.circle.fill"
                pointSize: 16
                color: "#ff3b30"
            }
        }
    }
}
