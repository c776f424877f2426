import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The emergency quit's countdown card: "Vesk Redav quits in" above the time left, and the button that
// keeps protection on.
//
//     CountdownCard {
//         timeText: panel.timeText   // "4:59"
//         onCancel: panel.cancel()
//     }
Rectangle {
    id: card

    property string timeText
    signal cancel()

    readonly property var colors: Theme.palette(card)

    implicitWidth: row.implicitWidth + 36
    implicitHeight: row.implicitHeight + 24
    radius: 14
    color: colors.cardBackground
    border.width: 1
    border.color: colors.selectionFill

    // The widest time keeps the card's width steady while the digits change.
    TextMetrics {
        id: widest
        font: time.font
        text: "00:00"
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 14

        ColumnLayout {
            spacing: 2

            Text {
                objectName: "countdownTitle"
                text: qsTrId("Vesk Redav quits in")
                font: Theme.appFont(12)
                color: card.colors.secondaryLabel
            }
            Text {
                id: time
                objectName: "countdownTime"
                Layout.minimumWidth: widest.advanceWidth
                text: card.timeText
                textFormat: Text.PlainText
                font: Theme.appFont(22, Font.DemiBold)
                color: card.colors.primaryLabel
            }
        }

        T.AbstractButton {
            id: keep
            objectName: "keepProtectionOn"
            focusPolicy: Qt.NoFocus
            Accessible.name: label.text
            implicitWidth: label.implicitWidth + 24
            implicitHeight: label.implicitHeight + 12
            onClicked: card.cancel()

            background: Rectangle {
                radius: 7
                color: card.colors.accentGreen
                opacity: keep.pressed ? 0.8 : 1
            }
            contentItem: Text {
                id: label
                text: qsTrId("Keep protection on")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.appFont(13, Font.DemiBold)
                color: card.colors.accentForeground
            }
        }
    }
}
