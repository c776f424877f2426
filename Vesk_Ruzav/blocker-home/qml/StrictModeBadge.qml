import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The mark of something locked by strict mode: a lock and "Strict Mode", and under it `subtitle` (a
// localisation key).
ColumnLayout {
    id: root

    property string subtitle
    readonly property var colors: Theme.palette(root)

    spacing: 2

    RowLayout {
        spacing: 4
        BlockerSymbol { name: "lock.fill"; pointSize: 11; weight: Font.DemiBold; color: root.colors.accentGreen }
        Text {
            objectName: "strictTitle"
            text: qsTrId("Strict Mode")
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.colors.accentGreen
        }
    }
    Text {
        objectName: "strictSubtitle"
        text: root.subtitle === "" ? "" : qsTrId(root.subtitle)
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: root.colors.secondaryLabel
    }
}
