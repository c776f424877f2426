import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// One figure of the week page on a card: the value in its colour over its label.
GlassCard {
    id: root

    // Shown as it stands.
    property string value
    // A text key, shown translated.
    property string label
    property color valueColor: Theme.palette(root).primaryLabel

    readonly property var colors: Theme.palette(root)

    implicitHeight: column.implicitHeight + 24
    implicitWidth: column.implicitWidth

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 4

        Text {
            objectName: root.objectName + "Value"
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: root.value
            font: Theme.appFont(22, Font.Bold)
            color: root.valueColor
        }
        Text {
            objectName: root.objectName + "Label"
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: qsTrId(root.label)
            font: Theme.appFont(14, Font.Medium)
            color: root.colors.secondaryLabel
        }
    }
}
