import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// A confirmation pill: a green check mark and a short text on a thin-material capsule with a faint white
// edge and a soft shadow. It keeps its natural size.
//
//     ToastPill { text: qsTrId("Settings updated") }
Item {
    id: pill

    property string text
    readonly property var colors: Theme.palette(pill)

    // Shader effects draw only with a hardware renderer; offscreen tests draw without the shadow.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20

    Effects.DropShadow {
        visible: pill.effectsAvailable
        anchors.fill: capsule
        source: capsule
        transparentBorder: true
        color: Qt.rgba(0, 0, 0, 0.18)
        radius: 10
        samples: 21
        horizontalOffset: 0
        verticalOffset: 4
    }

    Rectangle {
        id: capsule
        objectName: "toastCapsule"
        anchors.fill: parent
        radius: height / 2
        color: pill.colors.ultraThinMaterial
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        // "checkmark.circle.fill": a white tick in a green disc.
        Rectangle {
            objectName: "toastCheckMark"
            anchors.verticalCenter: parent.verticalCenter
            width: 15
            height: 15
            radius: width / 2
            color: Theme.appGreen

            SymbolImage {
                anchors.centerIn: parent
                width: 11
                height: 11
                name: "checkmark"
                pointSize: 9
                weight: Font.Bold
                color: "white"
            }
        }

        Text {
            objectName: "toastText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            textFormat: Text.PlainText
            font: Theme.appFont(14, Font.Medium)
            color: pill.colors.primaryLabel
        }
    }
}
