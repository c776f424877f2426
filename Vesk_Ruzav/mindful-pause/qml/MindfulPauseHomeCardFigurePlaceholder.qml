import QtQuick
import VeskRuzav.UiKit

// Stands in for MindfulPauseFigure until the shared piece lands: the figure's text at `size`, bold.
Text {
    property real size: 26
    property real unitScale: 0.6

    textFormat: Text.PlainText
    font: Theme.appFont(size, Font.Bold)
}
