import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The banner of a running emergency pass: the time left, white on the application green, in a
// rounded rectangle. It takes no room while no pass runs.
Item {
    id: root

    property EmergencyPassManager manager: null
    property bool active: manager !== null && manager.state === EmergencyPassManager.Active
    property string timeText: manager !== null ? manager.timeText : ""

    visible: active
    implicitHeight: active ? row.implicitHeight + 20 : 0
    implicitWidth: row.implicitWidth + 28

    Rectangle {
        objectName: "passBanner"
        anchors.fill: parent
        radius: 14
        color: Theme.appGreen
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 8
        SymbolImage {
            name: "timer"
            pointSize: 15
            weight: Font.DemiBold
            color: "white"
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            objectName: "passTimeLeft"
            text: root.timeText
            textFormat: Text.PlainText
            font: Theme.appFont(15, Font.Bold)
            color: "white"
        }
    }
}
