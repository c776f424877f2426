import QtQuick
import VeskRuzav.UiKit

// The time-left pill: an hourglass and the time left on a capsule of ultra-thin material. It keeps its
// own size (never truncates or wraps) and is translucent until `revealed`.
Item {
    id: root

    property string text
    property bool revealed: false

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    opacity: revealed ? 1.0 : 0.35

    Behavior on opacity {
        NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
    }

    GlassCapsule {
        anchors.fill: parent
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Text {
            objectName: "pillHourglass"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u23F3"
            textFormat: Text.PlainText
            font.pixelSize: 17
            color: Theme.primaryLabel
        }
        Text {
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: 19
            font.weight: Font.DemiBold
            color: Theme.primaryLabel
        }
    }
}
