import QtQuick
import VeskRuzav.UiKit

// The story of one role on the right of the role chooser: a green eyebrow, a headline and, when given,
// the role's points as a bulleted list. Fades in when it appears.
Item {
    id: root
    objectName: "roleStory"

    property string eyebrow
    property string headline
    property var points: []
    readonly property var colors: Theme.palette(root)

    implicitWidth: 420
    implicitHeight: column.implicitHeight

    opacity: 0
    Component.onCompleted: opacity = 1
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, 420) - 88
        spacing: 16

        Text {
            objectName: "roleStoryEyebrow"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.eyebrow.toLocaleUpperCase()
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
            // Tracking would break the joined letters of right-to-left scripts.
            font.letterSpacing: root.LayoutMirroring.enabled ? 0 : 1.6
            color: Theme.appGreen
        }

        Text {
            objectName: "roleStoryHeadline"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            lineHeightMode: Text.FixedHeight
            lineHeight: 34
            text: root.headline
            font: Theme.appFont(26, Font.Bold)
            color: root.colors.primaryLabel
        }

        Column {
            objectName: "roleStoryPoints"
            visible: root.points.length > 0
            width: parent.width
            topPadding: 10
            spacing: 14

            Repeater {
                model: root.points
                delegate: Row {
                    required property string modelData
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        y: 7
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.appGreen
                    }
                    Text {
                        width: parent.width - 18
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: modelData
                        font: Theme.appFont(14)
                        color: root.colors.primaryLabel
                        opacity: 0.8
                    }
                }
            }
        }
    }
}
