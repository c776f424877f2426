import QtQuick
import VeskRuzav.UiKit

// The time-left pill: an hourglass and the time left on a capsule of ultra-thin material. It keeps its
// own size (never truncates or wraps). Until `revealed` its capsule is translucent and its content only
// slightly faded, so the time stays readable without covering what lies below.
Item {
    id: root

    property string text
    property bool revealed: false

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20

    GlassCapsule {
        anchors.fill: parent
        opacity: root.revealed ? 1.0 : 0.35

        Behavior on opacity {
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        opacity: root.revealed ? 1.0 : 0.9

        Behavior on opacity {
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }

        SymbolImage {
            objectName: "pillHourglass"
            anchors.verticalCenter: parent.verticalCenter
            name: "hourglass"
            pointSize: 17
            weight: Font.DemiBold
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
