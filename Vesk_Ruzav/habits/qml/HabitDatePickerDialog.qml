import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The month date picker of the habit tracker: a month calendar whose days carry their progress rings,
// two arrows between months, and "Select", which hands the marked day back. Days after today cannot be
// marked. The presenter gives the tracker's view model, runs its date change on `dateSelected` and
// closes the card on `closed`.
//
//     HabitDatePickerDialog {
//         viewModel: tracker
//         onDateSelected: (day) => changeDate(day)
//         onClosed: tracker.showDatePicker = false
//     }
Rectangle {
    id: root

    property HabitTrackerViewModel viewModel: null

    // The confirmed day ("yyyy-MM-dd"), just before `closed`.
    signal dateSelected(string day)
    signal closed()

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var dayLabels: ["M", "T", "W", "T", "F", "S", "S"]

    color: colors.appBackground
    implicitWidth: 400
    implicitHeight: 450

    HabitDatePickerModel {
        id: picker
        viewModel: root.viewModel
    }

    Component.onCompleted: picker.start()

    ColumnLayout {
        objectName: "datePickerColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 32
        anchors.bottomMargin: 32
        width: Math.min(360, root.width)
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16

            T.AbstractButton {
                objectName: "datePickerPrevious"
                implicitWidth: 28
                implicitHeight: 28
                Accessible.name: qsTrId("Previous month")
                onClicked: picker.previousMonth()
                contentItem: Item {
                    HabitSheetSymbol {
                        anchors.centerIn: parent
                        name: "chevron.backward"
                        pointSize: 16
                        weight: Font.DemiBold
                        color: root.colors.primaryLabel
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "datePickerTitle"
                text: picker.title
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Item { Layout.fillWidth: true }
            T.AbstractButton {
                objectName: "datePickerNext"
                implicitWidth: 28
                implicitHeight: 28
                Accessible.name: qsTrId("Next month")
                onClicked: picker.nextMonth()
                contentItem: Item {
                    HabitSheetSymbol {
                        anchors.centerIn: parent
                        name: "chevron.forward"
                        pointSize: 16
                        weight: Font.DemiBold
                        color: root.colors.primaryLabel
                    }
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            columns: 7
            columnSpacing: 4
            rowSpacing: 4

            Repeater {
                model: root.dayLabels
                Text {
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 30
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font: Theme.appFont(14, Font.DemiBold)
                    color: root.colors.secondaryLabel
                }
            }
        }

        GridLayout {
            objectName: "datePickerDays"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            columns: 7
            columnSpacing: 4
            rowSpacing: 4

            Repeater {
                model: picker.cells

                Item {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: modelData.empty ? "datePickerEmpty" + index : "datePickerDay" + modelData.number
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 36
                    opacity: !modelData.empty && modelData.isFuture ? 0.6 : 1
                    readonly property bool selected: !modelData.empty && modelData.isSelected
                    readonly property real progress: modelData.empty ? 0 : modelData.progress

                    T.AbstractButton {
                        objectName: cell.objectName + "Button"
                        visible: !cell.modelData.empty
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        focusPolicy: Qt.NoFocus
                        onClicked: picker.select(cell.modelData.day)

                        contentItem: Item {
                            Rectangle {
                                objectName: cell.objectName + "Fill"
                                anchors.fill: parent
                                radius: width / 2
                                color: cell.selected ? Theme.appGreen : "transparent"
                            }
                            Canvas {
                                id: ring
                                objectName: cell.objectName + "Ring"
                                anchors.fill: parent
                                visible: !cell.selected && cell.progress > 0
                                readonly property color ringColor: picker.ringColor(cell.progress, root.dark)
                                onRingColorChanged: requestPaint()
                                onVisibleChanged: requestPaint()
                                onPaint: {
                                    const ctx = getContext("2d")
                                    ctx.reset()
                                    ctx.lineWidth = 2.5
                                    ctx.lineCap = "round"
                                    ctx.strokeStyle = ringColor
                                    ctx.beginPath()
                                    ctx.arc(width / 2, height / 2, width / 2 - 1.25, -Math.PI / 2,
                                            -Math.PI / 2 + 2 * Math.PI * Math.min(1, cell.progress), false)
                                    ctx.stroke()
                                }
                            }
                            Text {
                                objectName: cell.objectName + "Number"
                                anchors.centerIn: parent
                                text: cell.modelData.empty ? "" : Theme.count(cell.modelData.number)
                                font: Theme.appFont(14, !cell.modelData.empty && cell.modelData.isToday ? Font.Bold : Font.Medium)
                                color: cell.selected ? "white"
                                     : (!cell.modelData.empty && cell.modelData.isToday ? Theme.appGreen : root.colors.primaryLabel)
                            }
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        MainCTAButton {
            objectName: "datePickerSelect"
            Layout.fillWidth: true
            title: "Select"
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            padding: 20
            onAction: {
                root.dateSelected(picker.selection)
                root.closed()
            }
        }
    }
}
