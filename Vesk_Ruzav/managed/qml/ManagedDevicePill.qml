import QtQuick
import VeskRuzav.UiKit

// A short state text on a glass capsule: 12 semibold, at most two lines, 10 by 5 of padding. `tint`
// colours the text (the primary label colour when transparent).
TextButtonGlassEffect {
    id: root

    property string text
    property color tint: "transparent"

    readonly property var colors: Theme.palette(root)

    implicitWidth: Math.min(label.implicitWidth, 160) + 20
    implicitHeight: label.implicitHeight + 10

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 160)
        text: root.text
        textFormat: Text.PlainText
        font: Theme.appFont(12, Font.DemiBold)
        color: root.tint.a > 0 ? root.tint : root.colors.primaryLabel
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }
}
