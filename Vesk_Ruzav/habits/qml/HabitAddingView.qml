import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Habits

// "Add Habits": the built-in habits not tracked yet by category (never the prayers) and the user's own
// habits not tracked yet under "My Habits"; a click on a card starts tracking it. The button at the foot
// opens the custom habit sheet. Pushed on the Habits tab's stack; left through the navigation.
Item {
    id: root
    objectName: "habitAddingView"

    // The tab's navigation stack (given by the shell); this screen pushes nothing.
    property var navigationController: null
    property HabitAddingModel model: HabitAddingModel { }

    readonly property var colors: Theme.palette(root)

    Component.onCompleted: if (model) model.appeared()
    Component.onDestruction: if (model) model.disappeared()

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Flickable {
        id: scroll
        objectName: "habitAddingScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + 60 + createButton.height + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 16

            Text {
                objectName: "habitAddingError"
                visible: root.model.errorMessage !== ""
                Layout.fillWidth: true
                text: root.model.errorMessage
                wrapMode: Text.Wrap
                font: Theme.appFont(14, Font.DemiBold)
                color: "#E5484D"
            }

            // The user's own habits not tracked yet.
            ColumnLayout {
                objectName: "habitAddingMyHabits"
                visible: root.model.customHabits.length > 0
                Layout.fillWidth: true
                spacing: 16

                SectionHeader {
                    symbol: "person.fill"
                    title: qsTrId("My Habits")
                }
                Grid {
                    id: customGrid
                    Layout.fillWidth: true
                    columns: 2
                    spacing: 8
                    Repeater {
                        model: root.model.customHabits
                        HabitAddCard {
                            required property var modelData
                            objectName: "addCustom_" + modelData.habitId
                            width: (customGrid.width - customGrid.spacing) / 2
                            isCustom: true
                            name: modelData.name
                            initial: modelData.initial
                            cardColor: modelData.color
                            onClicked: root.model.addCustomHabit(modelData.habitId)
                        }
                    }
                }
            }

            Repeater {
                objectName: "habitAddingCategories"
                model: root.model.categories

                ColumnLayout {
                    id: section
                    required property var modelData
                    objectName: "addCategory_" + modelData.id
                    Layout.fillWidth: true
                    spacing: 16

                    SectionHeader {
                        symbol: section.modelData.sfSymbol
                        title: section.modelData.name
                    }
                    Grid {
                        id: habitGrid
                        Layout.fillWidth: true
                        columns: 2
                        spacing: 8
                        Repeater {
                            model: section.modelData.habits
                            HabitAddCard {
                                required property var modelData
                                objectName: "addHabit_" + modelData.id
                                width: (habitGrid.width - habitGrid.spacing) / 2
                                name: modelData.name
                                symbol: modelData.sfSymbol
                                cardColor: modelData.color
                                onClicked: root.model.addHabit(section.modelData.id, modelData.id)
                            }
                        }
                    }
                }
            }

            // Nothing left to offer.
            ColumnLayout {
                objectName: "habitAddingAllAdded"
                visible: root.model.allAdded
                Layout.fillWidth: true
                Layout.topMargin: 60
                spacing: 16
                onVisibleChanged: if (visible) root.model.allAddedShown()
                Component.onCompleted: if (visible) root.model.allAddedShown()

                DrawnSymbol {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    name: "checkmark.circle.fill"
                    pointSize: 48
                    color: Theme.appGreen
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("All habits added!")
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("You've added all available habits to your tracker.")
                    font: Theme.appFont(14)
                    color: root.colors.secondaryLabel
                }
            }
        }
    }

    // The fade under the button.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 50
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.colors.appBackground.r, root.colors.appBackground.g, root.colors.appBackground.b, 0) }
            GradientStop { position: 0.5; color: root.colors.appBackground }
            GradientStop { position: 1; color: root.colors.appBackground }
        }
    }

    MainCTAButton {
        id: createButton
        objectName: "habitAddingCreate"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        title: "Create Custom Habit"
        backgroundColor: Theme.appGreen
        foregroundColor: "white"
        padding: 20
        onAction: {
            root.model.createCustomHabitPressed()
            createCover.isPresented = true
        }
    }

    MacCardCover {
        id: createCover
        objectName: "customHabitCover"
        size: Qt.size(380, 240)
        onDismiss: root.model.reload()
        card: Component {
            AppLanguageModifier {
                Item {
                    MacCardEnvironment.systemDismiss: function () { createCover.close() }
                    CustomHabitSheet {
                        objectName: "customHabitSheet"
                        anchors.fill: parent
                        onCreated: root.model.reload()
                        onClosed: createCover.close()
                    }
                }
            }
        }
    }

    component SectionHeader: RowLayout {
        property string symbol
        property string title
        Layout.fillWidth: true
        spacing: 8
        HabitSheetSymbol {
            name: parent.symbol
            pointSize: 18
            color: root.colors.primaryLabel
        }
        Text {
            Layout.fillWidth: true
            text: parent.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.appFont(18, Font.Bold)
            color: root.colors.primaryLabel
        }
    }
}
