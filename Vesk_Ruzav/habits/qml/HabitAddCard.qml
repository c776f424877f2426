import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// One card of the add screen: a built-in habit (its symbol) or one of the user's own habits (its
// initial), with the name under it, on the habit's colour. A click anywhere starts tracking it.
T.AbstractButton {
    id: root

    property string name
    // A built-in habit's symbol; for the user's own habits `initial` is shown instead.
    property string symbol
    property string initial
    property bool isCustom: false
    property color cardColor: "orange"

    implicitHeight: 120
    focusPolicy: Qt.NoFocus
    Accessible.name: name

    background: Rectangle {
        radius: 26
        color: root.cardColor
        opacity: root.pressed ? 0.85 : 1
        clip: true

        // The glow behind the content.
        RadialGlow {
            anchors.fill: parent
        }
    }

    contentItem: Item {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            Item {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                HabitSheetSymbol {
                    objectName: "addCardSymbol"
                    visible: !root.isCustom
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.symbol
                    pointSize: 22
                    weight: Font.Medium
                    color: "white"
                }
                Text {
                    objectName: "addCardInitial"
                    visible: root.isCustom
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.initial
                    textFormat: Text.PlainText
                    font: Theme.appFont(22, Font.Bold)
                    color: "white"
                }
            }
            Item { Layout.fillHeight: true }
            Text {
                objectName: "addCardName"
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
                font: Theme.appFont(16, Font.DemiBold)
                color: "white"
            }
        }
    }

    component RadialGlow: Canvas {
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const g = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, 100)
            g.addColorStop(0, Qt.rgba(1, 1, 1, 0.3))
            g.addColorStop(1, Qt.rgba(1, 1, 1, 0))
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }
}
