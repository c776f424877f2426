import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One category of the daily list: a header (symbol, name, round chevron) that opens or closes the
// category as a whole, and while open a glass card with the category's habits, divided by lines that
// start under the names. The section changes nothing itself: it passes its cards' events on with the
// habit's id, and its owner builds it anew with the new category.
//
//     HabitCategorySection { category: model; onToggleExpand: ...; onToggleCompletion: id => ... }
Item {
    id: root

    // DisplayHabitCategory.toVariant: id, name, sfSymbol, habits, isExpanded.
    property var category: ({})
    // Whether the owner takes the prayers' sub-habit taps.
    property bool hasSubHabitTap: true

    signal toggleExpand()
    signal toggleCompletion(string habitId)
    signal deleteHabit(string habitId)
    signal subHabitTap(string habitId)

    readonly property var colors: Theme.palette(root)
    readonly property string categoryId: category.id !== undefined ? category.id : ""
    readonly property bool isExpanded: category.isExpanded === true
    readonly property var habits: category.habits !== undefined ? category.habits : []

    function habitById(id) {
        for (const habit of root.habits) {
            if (habit.id === id)
                return habit
        }
        return ({})
    }

    // The cards, one per habit id while the category is open; a card keeps its state across reloads.
    HabitKeyedModel { id: habitKeys }
    function followHabits() {
        habitKeys.follow(root.isExpanded ? root.habits.map(habit => habit.id) : [])
    }
    onHabitsChanged: followHabits()
    onIsExpandedChanged: followHabits()
    Component.onCompleted: followHabits()

    objectName: "habitCategory_" + categoryId
    implicitWidth: 360
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        T.AbstractButton {
            id: header
            objectName: "habitCategoryHeader_" + root.categoryId
            Layout.fillWidth: true
            implicitHeight: 32
            focusPolicy: Qt.NoFocus
            Accessible.name: root.category.name !== undefined ? root.category.name : ""
            onClicked: root.toggleExpand()

            contentItem: RowLayout {
                spacing: 10

                HabitGlyph {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    name: root.category.sfSymbol !== undefined ? root.category.sfSymbol : ""
                    pointSize: 16
                    weight: Font.Bold
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "habitCategoryName_" + root.categoryId
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.category.name !== undefined ? root.category.name : ""
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                GlassCircle {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32

                    SymbolImage {
                        objectName: "habitCategoryChevron_" + root.categoryId
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "chevron.up"
                        pointSize: 14
                        weight: Font.DemiBold
                        color: root.colors.secondaryLabel
                        rotation: root.isExpanded ? 0 : -180
                        Behavior on rotation {
                            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
                        }
                    }
                }
            }
        }

        GlassCard {
            objectName: "habitCategoryList_" + root.categoryId
            visible: root.isExpanded
            Layout.fillWidth: true
            implicitHeight: list.implicitHeight + 40

            ColumnLayout {
                id: list
                anchors.fill: parent
                anchors.margins: 20
                spacing: 8

                Repeater {
                    model: habitKeys

                    ColumnLayout {
                        id: entry
                        required property string key
                        required property int index
                        readonly property var modelData: root.habitById(key)
                        Layout.fillWidth: true
                        spacing: 8

                        HabitCard {
                            Layout.fillWidth: true
                            habit: entry.modelData
                            hasSubHabitTap: entry.modelData.isPrayer === true && root.hasSubHabitTap
                            onToggle: root.toggleCompletion(entry.key)
                            onRemove: root.deleteHabit(entry.key)
                            onSubHabitTap: root.subHabitTap(entry.key)
                        }
                        Rectangle {
                            objectName: "habitDivider_" + entry.key
                            visible: entry.index < root.habits.length - 1
                            Layout.fillWidth: true
                            Layout.leftMargin: 48
                            Layout.topMargin: 4
                            Layout.bottomMargin: 4
                            implicitHeight: 1
                            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                           root.colors.primaryLabel.b, 0.12)
                        }
                    }
                }
            }
        }
    }
}
