import QtQuick
import VeskRuzav.UiKit

// The welcome step's artwork: the application's mark in a burst of soft rings.
Item {
    id: root

    readonly property var colors: Theme.palette(root)

    implicitWidth: 360
    implicitHeight: 170

    Repeater {
        model: [
            { size: 168, opacity: 0.08 },
            { size: 132, opacity: 0.12 },
            { size: 100, opacity: 0.18 }
        ]
        Rectangle {
            required property var modelData
            anchors.centerIn: parent
            width: modelData.size
            height: modelData.size
            radius: width / 2
            color: root.colors.accentGreen
            opacity: modelData.opacity
        }
    }
    Repeater {
        model: [
            { x: -120, y: -40, size: 14, color: "#5856D6" },
            { x: 118, y: -52, size: 10, color: "#02849C" },
            { x: 140, y: 30, size: 16, color: "#22C55E" },
            { x: -136, y: 44, size: 9, color: "#F59E0B" }
        ]
        Rectangle {
            required property var modelData
            x: root.width / 2 + modelData.x - width / 2
            y: root.height / 2 + modelData.y - height / 2
            width: modelData.size
            height: modelData.size
            radius: width / 2
            color: modelData.color
            opacity: 0.8
        }
    }
    AssetImage {
        anchors.centerIn: parent
        width: 76
        height: 76
        name: "appLogo"
    }
}
