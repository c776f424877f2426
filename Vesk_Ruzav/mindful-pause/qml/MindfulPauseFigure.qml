import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// A figure such as a saved time, its numerals large and its units smaller, as one line of text.
//
//     MindfulPauseFigure { text: MindfulPausePieces.pauseMinutesText(125); size: 52; unitScale: 0.6 }
Row {
    id: figure

    property string text
    // The point size of the numerals.
    property real size: 52
    // The factor applied to `size` for everything else.
    property real unitScale: 0.6
    property color color: "white"

    // Lines the runs up on the numerals' baseline; not drawn, so the row leaves it out.
    Text {
        id: reference
        visible: false
        text: "0"
        font: Theme.appFont(figure.size, Font.Bold)
    }

    Repeater {
        model: MindfulPausePieces.figureRuns(figure.text)

        Text {
            required property var modelData
            anchors.baseline: reference.baseline
            text: modelData.text
            textFormat: Text.PlainText
            color: figure.color
            font: Theme.appFont(modelData.isNumber ? figure.size : figure.size * figure.unitScale, Font.Bold)
        }
    }
}
