import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.Websites as Websites

// The editor of one block session: a new block of apps or websites, or a stored session by id, in one
// of three forms (always, now for a set time, on a schedule). Shown as a 640 by 660 card:
//
//     MacCardCover {
//         size: Qt.size(640, 660)
//         card: Component {
//             BlockEditorSheet {
//                 id: editor
//                 kind: "websites"                 // "apps" or "websites"; a stored session's own kind wins
//                 scheduleId: ""                   // a stored session's id to edit it
//                 appPickerCard: Component {       // the app picker card, over editor.viewModel.apps
//                     AppPickerView { ... onSaved: (ids) => editor.viewModel.apps = ids }
//                 }
//                 websitePickerCard: ...           // optional; over editor.viewModel.targets
//             }
//         }
//     }
//
// It closes itself (macCardDismiss) after a save the writer accepted and from the header's close
// button. The target card is shown 720 by 660 over it; each picker writes into the view model only
// when the user saves in it, and closes its card itself.
Rectangle {
    id: root

    property string kind: "apps"
    property string scheduleId: ""
    // The app picker over this block's applications (the view model makes its model).
    property Component appPickerCard: Component {
        AppPickerView { viewModel: root.viewModel.makeAppPicker() }
    }
    property Component websitePickerCard: Component { Websites.WebsitePickerView { objectName: "websitePicker"; targets: root.viewModel.targets; onSaved: (targets) => root.viewModel.targets = targets } }
    property BlockEditorModel viewModel: BlockEditorModel {}

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen
    readonly property bool websites: viewModel.kind === "websites"

    function dismiss() {
        MacCardEnvironment.macCardDismiss()
    }
    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    implicitWidth: 640
    implicitHeight: 660
    color: colors.appBackground

    Component.onCompleted: viewModel.open(kind, scheduleId)
    // A session handed over after the sheet was made (the detail screen's card) is opened then.
    onScheduleIdChanged: viewModel.open(kind, scheduleId)

    Connections {
        target: root.viewModel
        function onDismissRequested() { root.dismiss() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetHeader {
            objectName: "editorHeader"
            Layout.fillWidth: true
            name: root.viewModel.name
            prompt: qsTrId("Name this block")
            editable: !root.viewModel.isLocked
            onNameEdited: (name) => root.viewModel.name = name
            onClose: root.dismiss()
        }

        Flickable {
            id: scroll
            objectName: "editorBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: body.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: T.ScrollBar {
                id: bar
                policy: T.ScrollBar.AsNeeded
                contentItem: Rectangle { implicitWidth: 5; radius: 3; color: root.faded(0.3) }
            }

            ColumnLayout {
                id: body
                x: 32
                width: scroll.width - 64
                spacing: 12
                enabled: !root.viewModel.isLocked

                Text {
                    text: qsTrId("When should it block?")
                    font: Theme.appFont(13, Font.DemiBold)
                    color: root.faded(0.55)
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: root.viewModel.typeOptions
                        delegate: T.AbstractButton {
                            id: typeCard
                            required property var modelData
                            readonly property bool chosen: root.viewModel.type === modelData.type
                            objectName: "typeCard_" + modelData.type
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            padding: 14
                            implicitHeight: contentItem.implicitHeight + 28
                            Accessible.name: qsTrId(modelData.title)
                            Accessible.checked: chosen
                            onClicked: root.viewModel.type = modelData.type
                            background: SelectableCardBackground { isSelected: typeCard.chosen }
                            contentItem: ColumnLayout {
                                spacing: 6
                                RowLayout {
                                    Layout.fillWidth: true
                                    Rectangle {
                                        Layout.preferredWidth: 34
                                        Layout.preferredHeight: 34
                                        radius: 10
                                        color: typeCard.chosen ? root.green : root.faded(0.08)
                                        EditorSymbol {
                                            anchors.centerIn: parent
                                            name: typeCard.modelData.icon
                                            pointSize: 16
                                            weight: Font.Bold
                                            color: typeCard.chosen ? "white" : root.faded(0.8)
                                        }
                                    }
                                    Item { Layout.fillWidth: true }
                                    Rectangle {
                                        objectName: "typeRadio_" + typeCard.modelData.type
                                        Layout.preferredWidth: 18
                                        Layout.preferredHeight: 18
                                        radius: 9
                                        color: "transparent"
                                        border.width: 1.5
                                        border.color: typeCard.chosen ? root.green : root.faded(0.35)
                                        Rectangle {
                                            anchors.centerIn: parent
                                            width: 9; height: 9; radius: 4.5
                                            color: root.green
                                            visible: typeCard.chosen
                                        }
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: qsTrId(typeCard.modelData.title)
                                    font: Theme.appFont(15, Font.Bold)
                                    color: root.primary
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: qsTrId(typeCard.modelData.detail)
                                    wrapMode: Text.WordWrap
                                    font: Theme.appFont(12, Font.Medium)
                                    color: root.faded(0.6)
                                }
                            }
                        }
                    }
                }

                PickerRow {
                    objectName: "targetRow"
                    Layout.fillWidth: true
                    icon: root.websites ? "globe" : "square.grid.2x2"
                    title: root.websites ? "Select Websites" : "Select Apps"
                    summary: root.viewModel.targetsDetail
                    onAction: targetCover.isPresented = true
                    Row {
                        spacing: 2
                        visible: !root.websites
                        Repeater {
                            model: root.viewModel.trailingApps
                            delegate: Item {
                                required property var modelData
                                width: 24; height: 24
                                Accessible.name: modelData.name
                                Image {
                                    anchors.fill: parent
                                    source: parent.modelData.icon
                                    visible: source != ""
                                    sourceSize: Qt.size(48, 48)
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 6
                                    visible: parent.modelData.icon === ""
                                    color: root.faded(0.12)
                                    Text {
                                        anchors.centerIn: parent
                                        text: parent.parent.modelData.name.charAt(0)
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(12, Font.Bold)
                                        color: root.primary
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "instantSection"
                    Layout.fillWidth: true
                    spacing: 10
                    visible: root.viewModel.type === "instant"
                    Text {
                        text: qsTrId("How long?")
                        font: Theme.appFont(13, Font.DemiBold)
                        color: root.faded(0.55)
                    }
                    MinutesCard {
                        objectName: "editorMinutes"
                        Layout.fillWidth: true
                        minutes: root.viewModel.minutes
                        chips: [15, 30, 60, 120]
                        caption: qsTrId("Ends at %@").replace("%@", () => root.viewModel.endsAtText)
                        onMinutesEdited: (minutes) => root.viewModel.minutes = minutes
                    }
                }

                Item {
                    objectName: "scheduleSection"
                    Layout.fillWidth: true
                    implicitHeight: scheduleColumn.implicitHeight + 32
                    visible: root.viewModel.type === "daily"
                    GlassCardTint {
                        anchors.fill: parent
                        radius: 20
                        color: root.colors.cardTint
                    }
                    ColumnLayout {
                        id: scheduleColumn
                        x: 16; y: 16
                        width: parent.width - 32
                        spacing: 16
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10
                                TimeTile {
                                    objectName: "startTile"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    title: "Starts"
                                    date: root.viewModel.start
                                    onDateEdited: (date) => root.viewModel.start = date
                                }
                                EditorSymbol {
                                    name: "arrow.forward"
                                    pointSize: 14
                                    weight: Font.Bold
                                    color: root.faded(0.4)
                                    transform: Scale {
                                        origin.x: 8
                                        xScale: LanguageManager.isRightToLeft ? -1 : 1
                                    }
                                }
                                TimeTile {
                                    objectName: "endTile"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    title: "Ends"
                                    date: root.viewModel.end
                                    onDateEdited: (date) => root.viewModel.end = date
                                }
                            }
                            RowLayout {
                                Layout.leftMargin: 4
                                spacing: 6
                                EditorSymbol { name: "clock"; pointSize: 13; color: root.faded(0.6) }
                                Text {
                                    objectName: "scheduleSummary"
                                    text: root.viewModel.scheduleSummary
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(13, Font.Medium)
                                    color: root.faded(0.6)
                                }
                                Text {
                                    visible: root.viewModel.endsNextDay
                                    text: "·"
                                    font: Theme.appFont(13, Font.Medium)
                                    color: root.faded(0.6)
                                }
                                Text {
                                    objectName: "endsNextDay"
                                    visible: root.viewModel.endsNextDay
                                    text: qsTrId("Ends next day")
                                    font: Theme.appFont(13, Font.Medium)
                                    color: root.faded(0.6)
                                }
                            }
                        }
                        DaysPicker {
                            objectName: "editorDays"
                            Layout.fillWidth: true
                            days: root.viewModel.days
                            onDaysEdited: (days) => root.viewModel.days = days
                        }
                    }
                }

                StrictRow {
                    objectName: "editorStrict"
                    Layout.fillWidth: true
                    visible: root.viewModel.type !== "alltime"
                    isOn: root.viewModel.strict
                    detail: root.viewModel.strictDetail
                    onIsOnEdited: (on) => root.viewModel.strict = on
                }
            }
        }

        SheetFooter {
            objectName: "editorFooter"
            Layout.fillWidth: true
            head: root.viewModel.footerHead
            detail: root.viewModel.footerDetail

            RowLayout {
                visible: root.viewModel.isLocked
                spacing: 6
                EditorSymbol { name: "lock.fill"; pointSize: 13; color: root.faded(0.6) }
                Text {
                    objectName: "lockedLabel"
                    Layout.maximumWidth: 260
                    text: qsTrId("This block is in Strict Mode and can't be edited.")
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    font: Theme.appFont(13, Font.Medium)
                    color: root.faded(0.6)
                }
            }
            SaveButton {
                objectName: "editorSave"
                visible: !root.viewModel.isLocked
                label: root.viewModel.saveLabel
                isEnabled: root.viewModel.canSave && root.viewModel.mayWrite
                onAction: root.viewModel.save()
            }
        }
    }

    // The target card: the app picker for apps; the website picker, or while none is given the plain
    // website card, for websites.
    MacCardCover {
        id: targetCover
        objectName: "targetCover"
        size: Qt.size(720, 660)
        interactiveDismiss: true
        card: root.websites ? (root.websitePickerCard !== null ? root.websitePickerCard : plainWebsites)
                            : root.appPickerCard
    }

    Component {
        id: plainWebsites
        BlockWebsitesCard {
            sites: root.viewModel.sites
            cleanDomain: (text) => root.viewModel.cleanDomain(text)
            onSaved: (sites) => root.viewModel.sites = sites
        }
    }

    // "Session Locked": shown when a save finds the stored session strict.
    Rectangle {
        objectName: "lockedAlert"
        anchors.fill: parent
        visible: root.viewModel.showLockedAlert
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        Rectangle {
            anchors.centerIn: parent
            width: 300
            height: alertColumn.implicitHeight + 40
            radius: 14
            color: root.colors.cardBackground
            ColumnLayout {
                id: alertColumn
                x: 20; y: 20
                width: parent.width - 40
                spacing: 10
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.viewModel.lockedAlertTitle
                    font: Theme.appFont(15, Font.Bold)
                    color: root.primary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.viewModel.lockedAlertMessage
                    font: Theme.appFont(13)
                    color: root.faded(0.7)
                }
                T.Button {
                    objectName: "lockedAlertOk"
                    Layout.fillWidth: true
                    implicitHeight: 32
                    text: qsTrId("OK")
                    onClicked: root.viewModel.showLockedAlert = false
                    background: Rectangle { radius: 8; color: root.faded(0.08) }
                    contentItem: Text {
                        text: parent.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.appFont(14, Font.DemiBold)
                        color: root.primary
                    }
                }
            }
        }
    }
}
