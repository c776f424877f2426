import QtQuick

// The dot grid behind the active referral card: rows of whole `spacing` steps down and columns across,
// each dot `dotSize` wide with its bounding square's corner at (column × spacing, row × spacing).
// Decoration only: it takes no clicks.
Item {
    id: root

    property real dotSize: 3.5
    property real spacing: 15
    property color color: Qt.rgba(1, 1, 1, 0.22)

    readonly property int columns: spacing > 0 ? Math.floor(width / spacing) : 0
    readonly property int rows: spacing > 0 ? Math.floor(height / spacing) : 0

    enabled: false

    Repeater {
        model: root.rows * root.columns
        Rectangle {
            x: (index % root.columns) * root.spacing
            y: Math.floor(index / root.columns) * root.spacing
            width: root.dotSize
            height: root.dotSize
            radius: root.dotSize / 2
            color: root.color
        }
    }
}
