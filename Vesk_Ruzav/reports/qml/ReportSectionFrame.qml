import QtQuick
import VeskRuzav.UiKit

// The frame every report section shares: its title over a rounded card, the card inset 16 points from
// the column's sides. The section's content goes into the card and brings its own padding.
Column {
    id: frame

    property string title
    default property alias content: card.data
    readonly property var colors: Theme.palette(frame)

    spacing: 12

    Text {
        objectName: "sectionTitle"
        x: 32
        width: frame.width - 64
        text: qsTrId(frame.title)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.appFont(16, Font.DemiBold)
        color: frame.colors.secondaryLabel
    }

    Rectangle {
        id: card
        x: 16
        width: frame.width - 32
        height: childrenRect.height
        radius: 26
        color: frame.colors.cardBackground
    }
}
