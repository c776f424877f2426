import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The Habits tab: under the title bar (report and calendar buttons) the month's day strip, the selected
// day's progress card and one section per habit category, with a round add button over the bottom
// trailing corner. Every value and change goes through the screen's HabitTrackerViewModel, made when the
// screen first appears; until then a progress indicator shows. The screen presents the month date picker
// and a prayer's sub-habits as cards, and pushes the add-habits and report screens on its tab's stack;
// back on an empty stack it reloads.
Item {
    id: root
    objectName: "habitTrackerView"

    // The tab's navigation stack (given by the shell): push(caseName), depth, routeChanged().
    property var navigationController: null
    // Made on the first appearance and kept while the screen lives.
    property HabitTrackerViewModel viewModel: null
    // The last change the store refused, shown until acknowledged.
    property string saveFailure: ""

    // Bumped whenever the month's shares are reloaded, so that the strip's rings read them again.
    property int progressRevision: 0

    readonly property var colors: Theme.palette(root)
    readonly property var categories: viewModel ? viewModel.habitCategories : []

    // A component of this module by file name, when the module has it (the cards the tracker presents
    // may come later than the tracker).
    function optionalComponent(fileName) {
        const component = Qt.createComponent(Qt.resolvedUrl(fileName), Component.PreferSynchronous)
        return component.status === Component.Ready ? component : null
    }
    readonly property var datePickerComponent: optionalComponent("HabitDatePickerDialog.qml")
    readonly property var subHabitsComponent: optionalComponent("PrayerSubHabitsSheet.qml")

    function record(name, properties) {
        if (viewModel)
            viewModel.recordEvent(name, properties === undefined ? {} : properties)
    }

    // Every appearance: the model (made once), everything reloaded, both reminders planned, then the
    // opening event with the selected day's counts.
    function appear() {
        if (viewModel) {
            viewModel.loadAll()
            viewModel.scheduleReminders()
        } else {
            // Loaded before the list is built, so that the list starts from the day's values.
            const made = viewModelComponent.createObject(root)
            made.loadAll()
            made.scheduleReminders()
            viewModel = made
        }
        record("habit_tracker_view_opened", { "totalHabits": viewModel.selectedTotal,
                                              "completedToday": viewModel.selectedCompleted })
    }

    function changeDate(day) {
        if (!viewModel)
            return
        viewModel.selectedDay = day
        record("habit_date_changed")
        viewModel.loadHabits()
        viewModel.loadDailyProgress()
    }

    function openAdding() {
        record("habit_add_screen_opened")
        if (navigationController)
            navigationController.push("habitAdding")
    }

    function openReport() {
        if (navigationController)
            navigationController.push("habitReport")
    }

    function openDatePicker() {
        record("habit_date_picker_opened")
        if (viewModel)
            viewModel.showDatePicker = true
    }

    // A refused tick shows why (the model says so through saveFailed as well).
    function toggleCompletion(habitId) {
        if (viewModel && !viewModel.toggleCompletion(habitId) && saveFailure === "")
            saveFailure = qsTrId("Couldn't save your change. Try again.")
    }

    Component {
        id: viewModelComponent
        HabitTrackerViewModel { }
    }

    onVisibleChanged: if (visible) Qt.callLater(root.appear)
    Component.onCompleted: if (visible) Qt.callLater(root.appear)

    Connections {
        target: root.viewModel
        function onDailyProgressChanged() { root.progressRevision += 1 }
        // The sub-habits sheet tells its own refusals; the tracker tells the others.
        function onSaveFailed(message) {
            if (!root.viewModel.showPrayerSubHabitsSheet)
                root.saveFailure = message
        }
    }

    // Back on this screen (the stack empty again): the lists and the month's shares are read again.
    Connections {
        target: root.navigationController
        ignoreUnknownSignals: true
        function onRouteChanged() {
            if (root.viewModel && root.navigationController.depth === 0) {
                root.viewModel.loadHabits()
                root.viewModel.loadDailyProgress()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    MacScreenTitle {
        id: title
        anchors.fill: parent
        title: qsTrId("Habits")
        accessory: Component {
            GlassCapsule {
                implicitWidth: buttons.implicitWidth + 28
                implicitHeight: buttons.implicitHeight + 12

                Row {
                    id: buttons
                    anchors.centerIn: parent
                    spacing: 18

                    Repeater {
                        model: [{ name: "habitReportButton", symbol: "chart.bar.doc.horizontal" },
                                { name: "habitCalendarButton", symbol: "calendar" }]

                        T.AbstractButton {
                            id: titleButton
                            required property var modelData
                            objectName: modelData.name
                            implicitWidth: 20
                            implicitHeight: 20
                            focusPolicy: Qt.NoFocus
                            onClicked: modelData.name === "habitReportButton" ? root.openReport() : root.openDatePicker()
                            contentItem: HabitGlyph {
                                name: titleButton.modelData.symbol
                                pointSize: 16
                                color: root.colors.primaryLabel
                            }
                        }
                    }
                }
            }
        }

        Item {
            anchors.fill: parent

            HabitSpinner {
                objectName: "habitTrackerLoading"
                anchors.centerIn: parent
                visible: root.viewModel === null
                running: visible
            }

            Loader {
                anchors.fill: parent
                active: root.viewModel !== null
                sourceComponent: listComponent
            }
        }
    }

    Component {
        id: listComponent
        Flickable {
            id: scroll
            objectName: "habitTrackerScroll"
            contentWidth: width
            contentHeight: list.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: list
                width: scroll.width
                spacing: 8

                HabitCalendarStrip {
                    objectName: "habitTrackerStrip"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    selectedDay: root.viewModel ? root.viewModel.selectedDay : ""
                    today: root.viewModel ? root.viewModel.today : ""
                    progressForDate: day => root.viewModel ? root.viewModel.progressForDate(day) : 0
                    progressRevision: root.progressRevision
                    recorder: root.viewModel
                    onDateSelected: day => root.changeDate(day)
                }

                HabitProgressCard {
                    objectName: "habitTrackerProgress"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 8
                    completed: root.viewModel ? root.viewModel.selectedCompleted : 0
                    total: root.viewModel ? root.viewModel.selectedTotal : 0
                    label: root.viewModel ? root.viewModel.progressTitle : ""
                }

                // The store was written by a newer version and is kept for it: nothing here can be kept.
                Text {
                    objectName: "habitNewerStoreNotice"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 8
                    visible: root.viewModel !== null && root.viewModel.storeKeptForNewerVersion
                    textFormat: Text.PlainText
                    text: qsTrId("Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.secondaryLabel
                }

                Repeater {
                    model: categoryKeys

                    HabitCategorySection {
                        required property string key
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        Layout.bottomMargin: 8
                        category: root.categoryById(key)
                        onToggleExpand: if (root.viewModel) root.viewModel.toggleCategoryExpansion(key)
                        onToggleCompletion: habitId => root.toggleCompletion(habitId)
                        onDeleteHabit: habitId => { if (root.viewModel) root.viewModel.removeHabit(habitId) }
                        onSubHabitTap: habitId => { if (root.viewModel) root.viewModel.openPrayerSubHabits(habitId) }
                    }
                }

                // Keeps the last section clear of the add button.
                Item {
                    Layout.preferredHeight: 80
                }
            }
        }
    }

    // The sections, one per category id; a section keeps its cards across reloads.
    HabitKeyedModel { id: categoryKeys }
    onCategoriesChanged: categoryKeys.follow(categories.map(category => category.id))
    function categoryById(id) {
        for (const category of root.categories) {
            if (category.id === id)
                return category
        }
        return ({})
    }

    T.AbstractButton {
        id: addButton
        objectName: "habitAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        width: 44
        height: 44
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTrId("Add Habits")
        // Only the circle answers the pointer.
        containmentMask: QtObject {
            function contains(point: point): bool {
                const dx = point.x - 22
                const dy = point.y - 22
                return dx * dx + dy * dy <= 22 * 22
            }
        }
        onClicked: root.openAdding()

        background: GlassCircleTint {
            color: Theme.appGreen
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: "plus"
                pointSize: 20
                weight: Font.DemiBold
                color: "white"
            }
        }
    }

    // The month date picker, over the window while the model asks for it.
    MacCardCover {
        id: datePickerCover
        objectName: "habitDatePickerCover"
        size: Qt.size(400, 450)
        isPresented: root.viewModel !== null && root.viewModel.showDatePicker
        onDismiss: if (root.viewModel) root.viewModel.showDatePicker = false
        card: Component {
            AppLanguageModifier {
                Item {
                    Rectangle {
                        anchors.fill: parent
                        color: Theme.palette(parent).appBackground
                    }
                    HabitPresentedCard {
                        anchors.fill: parent
                        component: root.datePickerComponent
                        viewModel: root.viewModel
                        onClosed: if (root.viewModel) root.viewModel.showDatePicker = false
                        onDateSelected: day => root.changeDate(day)
                    }
                }
            }
        }
    }

    // A prayer's sub-habits, over the window while the model holds one.
    MacCardCover {
        id: subHabitsCover
        objectName: "habitSubHabitsCover"
        size: Qt.size(720, 560)
        isPresented: root.viewModel !== null && root.viewModel.showPrayerSubHabitsSheet
        onDismiss: if (root.viewModel) root.viewModel.showPrayerSubHabitsSheet = false
        card: Component {
            AppLanguageModifier {
                HabitPresentedCard {
                    // Without a prayer and day the card has no content.
                    component: root.viewModel !== null && root.viewModel.prayerSubHabitHabitId !== ""
                               ? root.subHabitsComponent : null
                    viewModel: root.viewModel
                    onClosed: if (root.viewModel) root.viewModel.showPrayerSubHabitsSheet = false
                }
            }
        }
    }

    // A change the store refused: its message, until acknowledged.
    MacCardCover {
        objectName: "habitSaveFailedCover"
        size: Qt.size(360, 170)
        isPresented: root.saveFailure !== ""
        onDismiss: root.saveFailure = ""
        card: Component {
            AppLanguageModifier {
                Item {
                    Rectangle {
                        anchors.fill: parent
                        color: root.colors.appBackground
                    }
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 24
                        spacing: 16

                        Text {
                            objectName: "habitSaveFailedMessage"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            textFormat: Text.PlainText
                            text: root.saveFailure
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.appFont(14, Font.Medium)
                            color: root.colors.primaryLabel
                        }
                        MainCTAButton {
                            objectName: "habitSaveFailedOk"
                            Layout.fillWidth: true
                            title: "OK"
                            backgroundColor: Theme.appGreen
                            foregroundColor: "white"
                            onAction: root.saveFailure = ""
                        }
                    }
                }
            }
        }
    }
}
