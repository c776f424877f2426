import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Home

// The user's own risky words and the organisation's (or the parent's), at the bottom of the risky-word
// guard's dark sheet: a field with a round add button, then the hint or the chips (the user's first; the
// organisation's locked unless a parent has unlocked this child's Mac). Created with no arguments over
// the environment the composition root installed.
//
//     RiskyWordEditor { width: parent.width }
Item {
    id: root

    property RiskyWordEditorModel viewModel: RiskyWordEditorModel {}
    // Off when the sheet around the editor shows the PIN pad of the same gate itself.
    property bool showsPinCover: true

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 10

        Row {
            id: inputRow
            width: parent.width
            spacing: 8

            Rectangle {
                id: fieldBox
                anchors.verticalCenter: parent.verticalCenter
                width: inputRow.width - addButton.width - inputRow.spacing
                height: field.implicitHeight + 22
                radius: 14
                color: Theme.colors(true).ultraThinMaterial
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.2)
                clip: true

                TextInput {
                    id: field
                    objectName: "riskyWordField"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: TextInput.AlignVCenter
                    font: Theme.appFont(14, Font.Medium)
                    color: "white"
                    selectionColor: Theme.appGreen
                    selectByMouse: true
                    clip: true
                    text: root.viewModel.draft
                    onTextEdited: root.viewModel.draft = text
                    onAccepted: root.viewModel.add()
                    Accessible.name: qsTrId("Add a word")
                }
                Text {
                    anchors.fill: field
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    visible: field.text.length === 0
                    text: qsTrId("Add a word")
                    font: field.font
                    color: Qt.rgba(1, 1, 1, 0.45)
                }
            }

            T.AbstractButton {
                id: addButton
                objectName: "riskyWordAdd"
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                enabled: root.viewModel.canAdd
                opacity: enabled ? 1 : 0.6
                Accessible.name: qsTrId("Add a word")
                onClicked: root.viewModel.add()
                background: Rectangle {
                    radius: width / 2
                    color: addButton.enabled ? Theme.appGreen : "white"
                }
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "plus"
                        pointSize: 14
                        weight: Font.Bold
                        color: "black"
                    }
                }
            }
        }

        Text {
            objectName: "riskyWordHint"
            visible: root.viewModel.isEmpty
            width: parent.width
            text: qsTrId("Your words are checked alongside the built-in list.")
            wrapMode: Text.Wrap
            font: Theme.appFont(12, Font.Medium)
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Item {
            objectName: "riskyWordChips"
            visible: !root.viewModel.isEmpty
            width: parent.width
            height: Math.min(flow.implicitHeight, 70)
            Flickable {
                id: scroller
                anchors.fill: parent
                contentWidth: width
                contentHeight: flow.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                FlowLayout {
                    id: flow
                    objectName: "riskyWordFlow"
                    width: scroller.width
                    spacing: 8
                    Repeater {
                        model: root.viewModel.chips
                        delegate: GuardEditorChip {
                            required property var modelData
                            // Not drawn once wholly scrolled out (the software renderer does not clip
                            // the drawn symbols).
                            opacity: y + height > scroller.contentY && y < scroller.contentY + scroller.height ? 1 : 0
                            required property int index
                            objectName: "riskyWordChip_" + index
                            title: modelData.word
                            locked: modelData.locked
                            lockCaption: root.viewModel.lockCaption
                            onTapped: if (!modelData.locked) root.viewModel.remove(modelData.word)
                        }
                    }
                }
            }
            // The scroll indicator, while more chips than fit.
            Rectangle {
                visible: scroller.contentHeight > scroller.height
                anchors.right: parent.right
                y: scroller.visibleArea.yPosition * scroller.height
                width: 3
                height: scroller.visibleArea.heightRatio * scroller.height
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.35)
            }
        }

        Text {
            objectName: "riskyWordMessage"
            visible: root.viewModel.message !== ""
            width: parent.width
            text: root.viewModel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.appFont(12, Font.Medium)
            color: Qt.rgba(1, 0.62, 0.55, 1)
        }
    }

    PinGateCover {
        gate: root.showsPinCover ? root.viewModel.pinGate : null
    }
}
