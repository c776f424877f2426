import QtQuick
import VeskRuzav.UiKit

// Stands in for the shared MindfulPauseFigure (digits large, units smaller) until it joins the area:
// the whole text at `size`, bold.
Text {
    property real size: 30
    property real unitScale: 0.6
    textFormat: Text.PlainText
    font: Theme.appFont(size, Font.Bold)
}
