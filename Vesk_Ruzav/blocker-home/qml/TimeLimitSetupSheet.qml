import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.BlockerHome
import VeskRuzav.Websites as Websites

// The sheet for a new daily time limit or an edit of one, over a TimeLimitSetupModel that its screen
// made. Shown as a 640 by 660 card:
//
//     TimeLimitSetupSheet {
//         id: sheet
//         viewModel: screen.viewModel.setup
//         sitePickerCard: Component {           // the site picker, over sheet.viewModel.sites
//             SitePickerView { sites: sheet.viewModel.sites; onSaved: (s) => sheet.viewModel.sites = s }
//         }
//     }
//
// It asks to close (`dismissed`) from the header's close button, after a save the screen stored and
// after a confirmed delete. The picker cards are 720 by 660 over it; each writes into the view model only
// when the user saves in it.
Rectangle {
    id: root

    property TimeLimitSetupModel viewModel: null
    property Component appPickerCard: Component {
        AppPickerView { viewModel: root.viewModel.makeAppPicker() }
    }
    // The site picker over this limit's sites; its Save replaces them.
    property Component sitePickerCard: Component {
        Websites.SitePickerView {
            sites: root.viewModel.sites
            onSaved: (sites) => root.viewModel.sites = sites
        }
    }
    property bool confirmingDelete: false

    signal dismissed()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen
    readonly property color red: Qt.rgba(1, 0.27, 0.23, 1)

    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }
    function dismiss() {
        root.dismissed()
        MacCardEnvironment.macCardDismiss()
    }

    implicitWidth: 640
    implicitHeight: 660
    color: colors.appBackground

    Component.onCompleted: if (viewModel) viewModel.appeared()

    Connections {
        target: root.viewModel
        function onDismissRequested() { root.dismiss() }
    }

    component Title: Text {
        font: Theme.appFont(13, Font.DemiBold)
        color: root.faded(0.55)
    }

    component OptionCard: T.AbstractButton {
        id: option
        property string title
        property string line
        property bool chosen: false
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        padding: 14
        implicitHeight: optionColumn.implicitHeight + 28
        Accessible.name: qsTrId(title)
        Accessible.checked: chosen
        background: SelectableCardBackground { isSelected: option.chosen }
        contentItem: Item {
            ColumnLayout {
                id: optionColumn
                width: parent.width
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId(option.title)
                        font: Theme.appFont(15, Font.Bold)
                        color: root.primary
                    }
                    Rectangle {
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        radius: 9
                        color: "transparent"
                        border.width: 1.5
                        border.color: option.chosen ? root.green : root.faded(0.35)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 9; height: 9; radius: 4.5
                            color: root.green
                            visible: option.chosen
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId(option.line)
                    wrapMode: Text.WordWrap
                    font: Theme.appFont(12)
                    color: root.faded(0.6)
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetHeader {
            objectName: "limitHeader"
            Layout.fillWidth: true
            name: root.viewModel ? root.viewModel.name : ""
            prompt: qsTrId("Name this limit")
            onNameEdited: (name) => root.viewModel.name = name
            onClose: root.viewModel.close()
        }

        Flickable {
            id: scroll
            objectName: "limitBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: body.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: T.ScrollBar {
                policy: T.ScrollBar.AlwaysOn
                contentItem: Rectangle { implicitWidth: 5; radius: 3; color: root.faded(0.3) }
            }

            ColumnLayout {
                id: body
                x: 32
                width: scroll.width - 64
                spacing: 20
                enabled: root.viewModel !== null

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Title { text: qsTrId("What to limit") }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        PickerRow {
                            objectName: "limitAppsRow"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            icon: "square.grid.2x2"
                            title: "Apps"
                            summary: root.viewModel ? root.viewModel.appsSummary : undefined
                            onAction: appCover.isPresented = true
                        }
                        PickerRow {
                            objectName: "limitSitesRow"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            visible: root.viewModel !== null && root.viewModel.showsWebsites
                            icon: "globe"
                            title: "Websites"
                            summary: root.viewModel ? root.viewModel.sitesSummary : undefined
                            onAction: siteCover.isPresented = true
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Title { text: qsTrId("Daily allowance") }
                    MinutesCard {
                        objectName: "limitAllowanceCard"
                        Layout.fillWidth: true
                        minutes: root.viewModel ? root.viewModel.allowedMinutes : 0
                        chips: [30, 60, 120, 240, 480]
                        caption: qsTrId("a day · resets at midnight")
                        onMinutesEdited: (minutes) => root.viewModel.allowedMinutes = minutes
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Title { text: qsTrId("When time runs out") }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        OptionCard {
                            objectName: "limitUntilTomorrow"
                            title: "Until tomorrow"
                            line: "Blocked for the rest of the day"
                            chosen: root.viewModel !== null && root.viewModel.untilTomorrow
                            onClicked: root.viewModel.untilTomorrow = true
                        }
                        OptionCard {
                            objectName: "limitForASetTime"
                            title: "For a set time"
                            line: "Blocked for a while, then counts again"
                            chosen: root.viewModel !== null && !root.viewModel.untilTomorrow
                            onClicked: root.viewModel.untilTomorrow = false
                        }
                    }
                    Item {
                        objectName: "limitBlockedFor"
                        Layout.fillWidth: true
                        visible: root.viewModel !== null && !root.viewModel.untilTomorrow
                        implicitHeight: blockedRow.implicitHeight + 24
                        GlassCardTint { anchors.fill: parent; radius: 20; color: root.colors.cardTint }
                        RowLayout {
                            id: blockedRow
                            x: 16; y: 12
                            width: parent.width - 32
                            spacing: 14
                            Text {
                                text: qsTrId("Blocked for")
                                font: Theme.appFont(14, Font.DemiBold)
                                color: root.primary
                            }
                            Item { Layout.fillWidth: true }
                            StepButton {
                                objectName: "limitLess"
                                icon: "minus"
                                label: qsTrId("Less time")
                                small: true
                                onAction: root.viewModel.stepDown()
                            }
                            Text {
                                objectName: "limitBlockedText"
                                Layout.minimumWidth: 64
                                horizontalAlignment: Text.AlignHCenter
                                text: root.viewModel ? root.viewModel.blockedText : ""
                                font: Theme.appFont(15, Font.Bold)
                                color: root.primary
                            }
                            StepButton {
                                objectName: "limitMore"
                                icon: "plus"
                                label: qsTrId("More time")
                                small: true
                                onAction: root.viewModel.stepUp()
                            }
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: days.implicitHeight + 32
                    GlassCardTint { anchors.fill: parent; radius: 20; color: root.colors.cardTint }
                    DaysPicker {
                        id: days
                        objectName: "limitDays"
                        x: 16; y: 16
                        width: parent.width - 32
                        days: root.viewModel ? root.viewModel.days : []
                        onDaysEdited: (days) => root.viewModel.days = days
                    }
                }

                StrictRow {
                    objectName: "limitStrict"
                    Layout.fillWidth: true
                    isOn: root.viewModel !== null && root.viewModel.strictMode
                    detail: qsTrId("This limit can't be edited or deleted once saved")
                    onIsOnEdited: (on) => root.viewModel.strictMode = on
                }
            }
        }

        SheetFooter {
            objectName: "limitFooter"
            Layout.fillWidth: true
            head: root.viewModel ? root.viewModel.headline : ""
            detail: root.viewModel ? root.viewModel.scheduleLine : ""

            RowLayout {
                spacing: 10
                T.AbstractButton {
                    objectName: "limitDeleteButton"
                    visible: root.viewModel !== null && root.viewModel.canDelete
                    implicitHeight: 48
                    implicitWidth: deleteRow.implicitWidth + 40
                    Accessible.name: qsTrId("Delete")
                    onClicked: root.confirmingDelete = true
                    background: Rectangle { radius: 14; color: Qt.rgba(root.red.r, root.red.g, root.red.b, 0.12) }
                    contentItem: Item {
                        RowLayout {
                            id: deleteRow
                            anchors.centerIn: parent
                            spacing: 6
                            LimitSymbol { name: "trash"; pointSize: 16; weight: Font.Bold; color: root.red }
                            Text {
                                text: qsTrId("Delete")
                                font: Theme.appFont(16, Font.Bold)
                                color: root.red
                            }
                        }
                    }
                }
                SaveButton {
                    objectName: "limitSave"
                    label: root.viewModel !== null && root.viewModel.isEdit ? "Update" : "Set Limit"
                    isEnabled: root.viewModel !== null && root.viewModel.canSave
                    onAction: root.viewModel.save()
                }
            }
        }
    }

    MacCardCover {
        id: appCover
        objectName: "limitAppCover"
        size: Qt.size(720, 660)
        interactiveDismiss: true
        card: root.appPickerCard
    }
    MacCardCover {
        id: siteCover
        objectName: "limitSiteCover"
        size: Qt.size(720, 660)
        interactiveDismiss: true
        card: root.sitePickerCard
    }

    // "Delete Time Limit".
    Rectangle {
        objectName: "limitDeleteAlert"
        anchors.fill: parent
        visible: root.confirmingDelete
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        LimitAlert {
            anchors.centerIn: parent
            title: qsTrId("Delete Time Limit")
            message: qsTrId("Are you sure you want to delete this time limit?")
            buttons: [{ label: qsTrId("Cancel"), role: "cancel" }, { label: qsTrId("Delete"), role: "destructive" }]
            onChosen: (role) => {
                root.confirmingDelete = false
                if (role === "destructive")
                    root.viewModel.confirmDelete()
            }
        }
    }
}
