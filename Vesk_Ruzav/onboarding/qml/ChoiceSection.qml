import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One single-choice question: the title and subtitle (text keys) over a grid of cells, one per option
// ({raw, label}; the label is a text key). A click selects its option (`chosen(raw)`); the selected cell
// is tinted and outlined in green. The selection belongs to the screen (`selection`, a raw value).
ColumnLayout {
    id: root

    property string title
    property string subtitle
    property var options: []
    property string selection
    property int columns: 2

    signal chosen(string raw)

    readonly property var colors: Theme.palette(root)

    spacing: 0

    Text {
        objectName: "choiceSectionTitle"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        text: qsTrId(root.title)
        font: Theme.appFont(26, Font.Bold)
        color: root.colors.primaryLabel
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "choiceSectionSubtitle"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        text: qsTrId(root.subtitle)
        font: Theme.appFont(15, Font.DemiBold)
        color: root.colors.secondaryLabel
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    GridLayout {
        Layout.fillWidth: true
        Layout.topMargin: 20
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        columns: root.columns
        columnSpacing: 10
        rowSpacing: 10

        Repeater {
            model: root.options

            T.AbstractButton {
                id: cell
                required property var modelData
                readonly property bool selected: root.selection === modelData.raw
                objectName: "choice_" + modelData.raw
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                implicitHeight: label.implicitHeight + 28
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.name: label.text
                Accessible.checked: selected
                onClicked: root.chosen(modelData.raw)

                background: Rectangle {
                    radius: height / 2
                    color: cell.selected ? Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g,
                                                   root.colors.accentGreen.b, 0.2)
                                         : root.colors.cardBackground
                    border.width: 1
                    border.color: cell.selected ? root.colors.accentGreen : "transparent"
                    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                }
                // One line: a wrapping label would size the cell by the width it had when first laid
                // out (none, before the grid has placed it) and stay a tall circle. A label too long
                // for its cell is drawn smaller, then shortened.
                contentItem: Text {
                    id: label
                    text: qsTrId(cell.modelData.label)
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 11
                    elide: Text.ElideRight
                }
            }
        }
    }
}
