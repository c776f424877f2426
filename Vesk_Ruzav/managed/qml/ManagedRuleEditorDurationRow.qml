import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// A labelled row of duration choices (minutes), the chosen one filled green.
//
//     ManagedRuleEditorDurationRow { label: "Each day"; choices: editor.limitChoices; value: editor.limit
//                                    onChosen: (m) => editor.limit = m }
Rectangle {
    id: root

    property string label
    property var choices: []
    property int value: 0

    signal chosen(int minutes)

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    radius: 20
    color: colors.cardBackground
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            text: qsTrId(root.label)
            font: Theme.appFont(15, Font.Bold)
            color: root.primary
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: root.choices

                T.AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool selected: modelData === root.value
                    objectName: root.objectName + "_" + modelData
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: root.chosen(modelData)
                    background: Rectangle {
                        radius: height / 2
                        color: chip.selected ? Theme.appGreen
                                             : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
                    }
                    contentItem: Text {
                        text: EditorControls.durationText(chip.modelData)
                        textFormat: Text.PlainText
                        font: Theme.appFont(13, Font.DemiBold)
                        color: chip.selected ? "white" : root.primary
                    }
                }
            }
        }
    }
}
