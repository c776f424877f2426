import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Prayer

// A countdown as "HH : MM : SS" in the digits of the settings' language: the digits large (30 points
// semibold, each in the same width so the text does not shift as it counts), the blanks and colons small
// (16 points medium). The model ticks once a second while this view is visible.
RowLayout {
    id: root

    property LiveCountdownModel model: null
    property color color: "white"

    readonly property var characters: model ? model.text.split("") : []

    spacing: 0
    LayoutMirroring.enabled: false

    Binding {
        target: root.model
        property: "active"
        value: root.visible
        when: root.model !== null
    }

    // The width of the language's zero (the text begins with a digit).
    TextMetrics {
        id: digit
        font: Theme.appFont(30, Font.DemiBold)
        text: root.characters.length > 0 ? root.characters[0] : "0"
    }

    Repeater {
        model: root.characters
        delegate: Text {
            required property string modelData
            // Digits of any script: the text holds nothing else but blanks and colons.
            readonly property bool isDigit: modelData !== " " && modelData !== ":"
            Layout.alignment: Qt.AlignBaseline
            Layout.preferredWidth: isDigit ? Math.ceil(digit.advanceWidth) : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: modelData
            color: root.color
            font: isDigit ? Theme.appFont(30, Font.DemiBold) : Theme.appFont(16, Font.Medium)
        }
    }
}
