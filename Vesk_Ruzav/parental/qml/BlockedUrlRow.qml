import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One blocked website of the websites tab: a globe, the entry as it is stored, and a remove button.
//
//     BlockedUrlRow { url: "example.com"; onRemove: viewModel.requestRemoveBlockedUrl(url) }
Item {
    id: root

    property string url

    signal remove()

    readonly property var colors: Theme.palette(root)
    TabColors { id: tint; dark: Theme.isDarkAt(root) }

    implicitHeight: row.implicitHeight + 6

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 6
        spacing: 12

        ProtectionSymbol {
            name: "globe"
            pointSize: 20
            color: root.colors.secondaryLabel
        }
        Text {
            objectName: "blockedUrlText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.url
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.appFont(14, Font.Normal)
            color: root.colors.primaryLabel
        }
        T.AbstractButton {
            id: removeButton
            objectName: "blockedUrlRemove"
            implicitWidth: 30
            implicitHeight: 30
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Remove")
            onClicked: root.remove()

            background: Item {
                GlassCircleBackground { anchors.fill: parent }
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    name: "xmark"
                    pointSize: 12
                    weight: Font.Bold
                    color: tint.red
                }
            }
        }
    }
}
