import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Managed

// A card offering durations as chips: the caption, then one chip per offered number of minutes in as
// many columns of at least 64 points as fit; the chip of `minutes` is marked. Choosing a chip sets
// `minutes`. The offered values are taken from `initialShown` once; later changes of it are not.
//
//     BlockDurationRow { label: qsTrId("Duration"); minutes: 45; initialShown: [15, 30, 45, 60] }
Item {
    id: root

    property int minutes: 0
    property string label
    property var initialShown: []
    property var shown: []

    readonly property var colors: Theme.palette(root)

    Component.onCompleted: root.shown = root.initialShown.slice()

    Layout.fillWidth: true
    implicitWidth: 300
    implicitHeight: column.implicitHeight + 32

    GlassCardTint {
        anchors.fill: parent
        radius: 20
        color: root.colors.cardTint
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        Text {
            objectName: "blockDurationLabel"
            Layout.fillWidth: true
            text: root.label
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.DemiBold)
            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.55)
        }

        GridLayout {
            id: grid
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + columnSpacing) / (64 + columnSpacing)))
            columnSpacing: 6
            rowSpacing: 6

            Repeater {
                model: root.shown
                delegate: T.AbstractButton {
                    id: chip
                    required property int modelData
                    required property int index
                    readonly property bool selected: modelData === root.minutes
                    objectName: "blockDurationChip" + index
                    Layout.fillWidth: true
                    Layout.minimumWidth: 64
                    implicitHeight: 36
                    focusPolicy: Qt.NoFocus
                    Accessible.name: chipText.text
                    onClicked: root.minutes = modelData

                    background: Rectangle {
                        radius: height / 2
                        color: chip.selected ? Theme.appGreen
                             : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.08)
                        opacity: chip.pressed ? 0.8 : 1
                    }
                    contentItem: Text {
                        id: chipText
                        objectName: "blockDurationChipText"
                        text: ManagedViewHelpers.durationText(chip.modelData)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.appFont(14, Font.Bold)
                        // A text wider than its column (a long unit name) shrinks to fit its chip.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        leftPadding: 4
                        rightPadding: 4
                        color: chip.selected ? "white" : root.colors.primaryLabel
                    }
                }
            }
        }
    }
}
