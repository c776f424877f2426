import QtQuick
import VeskRuzav.UiKit

// One figure of the summary: the value as given over its caption.
Column {
    id: stat

    property string value
    property string label
    readonly property var colors: Theme.palette(stat)

    spacing: 4

    Text {
        objectName: "statValue"
        anchors.left: parent.left
        text: stat.value
        textFormat: Text.PlainText
        font: Theme.appFont(20, Font.DemiBold)
        color: stat.colors.primaryLabel
    }
    Text {
        objectName: "statLabel"
        anchors.left: parent.left
        text: qsTrId(stat.label)
        textFormat: Text.PlainText
        font: Theme.appFont(14, Font.Medium)
        color: stat.colors.secondaryLabel
    }
}
