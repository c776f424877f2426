import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.Managed

// The card in which a parent edits one rule of a managed phone: its items (through the picker), a Now
// rule's duration, a limit's minutes, a schedule's times and days; Save and, for an existing rule,
// Delete Rule. The model decides; this only binds.
//
//     ManagedRuleEditor { editor: blocker.editor }
Rectangle {
    id: root

    property ManagedRuleEditorModel editor: null

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color noteColor: Qt.rgba(primary.r, primary.g, primary.b, 0.6)

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ManagedCardHeader {
            Layout.fillWidth: true
            title: root.editor !== null ? root.editor.title : ""
        }

        Flickable {
            id: scroll
            objectName: "managedEditorScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: content.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: content
                x: 24
                width: scroll.width - 48
                spacing: 14

                PickerRow {
                    objectName: "managedEditorItems"
                    Layout.fillWidth: true
                    icon: root.editor !== null && root.editor.isWebsites ? "globe" : "square.grid.2x2"
                    title: root.editor !== null && root.editor.isWebsites ? "Websites Blocked" : "Apps Blocked"
                    summary: root.editor !== null ? root.editor.itemsSummary : undefined
                    onAction: root.editor.openPicker()

                    ManagedIconStack {
                        values: root.editor !== null ? root.editor.items : []
                        apps: root.editor !== null && !root.editor.isWebsites
                        size: 28
                    }
                }

                // The offered durations are taken once, when the editor is there (the cards keep their
                // chips); the chosen one is written back to the draft.
                Loader {
                    objectName: "managedEditorDuration"
                    active: root.editor !== null && root.editor.showsDuration
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: BlockDurationRow {
                        id: durationRow
                        label: qsTrId("For this long")
                        initialShown: root.editor.durationChoices
                        onMinutesChanged: if (root.editor !== null && root.editor.minutes !== minutes) root.editor.minutes = minutes
                        Binding { target: durationRow; property: "minutes"; value: root.editor !== null ? root.editor.minutes : 0 }
                    }
                }

                Loader {
                    objectName: "managedEditorLimit"
                    active: root.editor !== null && root.editor.showsLimit
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: BlockDurationRow {
                        id: limitRow
                        label: qsTrId("Each day")
                        initialShown: root.editor.limitChoices
                        onMinutesChanged: if (root.editor !== null && root.editor.limit !== minutes) root.editor.limit = minutes
                        Binding { target: limitRow; property: "minutes"; value: root.editor !== null ? root.editor.limit : 0 }
                    }
                }
                Text {
                    objectName: "managedEditorLimitNote"
                    visible: root.editor !== null && root.editor.showsLimitNote
                    Layout.fillWidth: true
                    text: qsTrId("Finish setup on the child's device to start time limits.")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(13, Font.Medium)
                    color: root.noteColor
                }

                GlassCardTint {
                    objectName: "managedEditorSchedule"
                    visible: root.editor !== null && root.editor.showsSchedule
                    Layout.fillWidth: true
                    implicitHeight: schedule.implicitHeight + 32
                    radius: 20

                    ColumnLayout {
                        id: schedule
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 16

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            TimeTile {
                                objectName: "managedEditorStarts"
                                Layout.fillWidth: true
                                title: "Starts"
                                date: root.editor !== null ? root.editor.fromDate : new Date()
                                onDateEdited: (d) => root.editor.setFromDate(d)
                            }
                            ManagedPickerSymbol {
                                name: "arrow.forward"
                                pointSize: 14
                                weight: Font.Bold
                                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.4)
                            }
                            TimeTile {
                                objectName: "managedEditorEnds"
                                Layout.fillWidth: true
                                title: "Ends"
                                date: root.editor !== null ? root.editor.toDate : new Date()
                                onDateEdited: (d) => root.editor.setToDate(d)
                            }
                        }
                        Text {
                            objectName: "managedEditorMidnightNote"
                            visible: text !== ""
                            Layout.fillWidth: true
                            text: root.editor !== null ? root.editor.midnightNote : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.appFont(13, Font.Medium)
                            color: root.noteColor
                        }
                        DaysPicker {
                            Layout.fillWidth: true
                            days: root.editor !== null ? root.editor.days : []
                            onDaysEdited: (d) => root.editor.setDays(d)
                        }
                    }
                }

                Text {
                    objectName: "managedEditorClockNote"
                    visible: root.editor !== null && root.editor.showsClockNote
                    Layout.fillWidth: true
                    text: qsTrId("Times follow the clock on your child's device")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(13, Font.Medium)
                    color: root.noteColor
                }
            }
        }

        MainCTAButton {
            objectName: "managedEditorSave"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: root.editor !== null && root.editor.canDelete ? 4 : 12
            title: "Save"
            isEnabled: root.editor !== null && root.editor.canSave
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            padding: 24
            onAction: root.editor.save()
        }
        // Hands the deletion back, then closes the card.
        SheetDeleteButton {
            objectName: "managedEditorDelete"
            visible: root.editor !== null && root.editor.canDelete
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            title: qsTrId("Delete Rule")
            deleteAction: function () { root.editor.deleteRule() }
        }
    }

    MacCardCover {
        id: pickerCover
        size: Qt.size(640, 660)
        card: Component {
            ManagedPicker {
                model: root.editor !== null ? root.editor.picker : null
                onDone: pickerCover.close()
            }
        }
        onDismiss: {
            if (root.editor !== null)
                root.editor.closePicker()
        }
    }
    Connections {
        target: root.editor
        function onPickerChanged() {
            pickerCover.isPresented = root.editor.picker !== null
        }
    }
}
