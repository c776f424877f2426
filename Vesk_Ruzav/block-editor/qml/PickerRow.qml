import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// A card row that opens a picker: a green icon tile, a title with a summary line under it, the
// caller's trailing view and a chevron. The whole card answers a press.
//
//     PickerRow {
//         icon: "app"                          // a symbol name (EditorSymbol)
//         title: "Apps"                         // a text key
//         summary: editor.appsSummary           // shown as given; undefined or null shows "None selected"
//         onAction: appPicker.open()
//         Text { text: "3" }                    // optional trailing view, between the texts and the chevron
//     }
Item {
    id: root

    property string icon
    property string title
    property var summary: undefined
    default property alias trailing: trailingSlot.data

    signal action()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property bool hasSummary: summary !== undefined && summary !== null
    readonly property string shownSummary: hasSummary ? String(summary) : qsTrId("None selected")

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    T.AbstractButton {
        id: button
        objectName: "pickerRowButton"
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        focusPolicy: Qt.StrongFocus
        Accessible.name: qsTrId(root.title)
        Accessible.description: root.shownSummary

        onClicked: root.action()

        background: SelectableCardBackground {
            isSelected: false
            opacity: button.pressed ? 0.8 : 1
        }

        contentItem: RowLayout {
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 38
                Layout.preferredHeight: 38
                radius: 12
                color: EditorControls.appGreen

                EditorSymbol {
                    anchors.centerIn: parent
                    name: root.icon
                    pointSize: 18
                    color: "white"
                }
            }

            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 0

                Text {
                    objectName: "pickerRowTitle"
                    width: parent.width
                    text: qsTrId(root.title)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.appFont(16, Font.Bold)
                    color: root.primary
                }
                Text {
                    objectName: "pickerRowSummary"
                    width: parent.width
                    text: root.shownSummary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
                }
            }

            Row {
                id: trailingSlot
                Layout.alignment: Qt.AlignVCenter
            }

            SymbolImage {
                name: "chevron.right"
                pointSize: 14
                weight: Font.DemiBold
                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.4)
            }
        }
    }
}
