import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One habit of the daily list: its icon (or the custom habit's initial), name, the prayer's ticked
// sub-habits, its run of days and the round check button, which fires a confetti burst when it marks the
// habit done. A click on a completed prayer's row opens its sub-habits; the row's context menu deletes a
// habit that is not a prayer after a confirmation. The card changes nothing itself: it reports through
// its signals and is built anew by its owner from the reloaded day.
//
//     HabitCard { habit: item; hasSubHabitTap: true; onToggle: ...; onRemove: ...; onSubHabitTap: ... }
Item {
    id: root

    // One item of DisplayHabitCategory.habits: id, name, sfSymbol, backgroundColor, isCompleted, isPrayer,
    // currentStreak, customInitial ("" for built-in habits), completedSubHabits (raw values).
    property var habit: ({})
    // Whether the owner takes the sub-habit tap (a completed prayer's row click).
    property bool hasSubHabitTap: false

    // Bumped by every press that marks the habit done; the confetti bursts on each change.
    property int confettiTrigger: 0
    property bool showDeleteAlert: false

    signal toggle()
    signal remove()
    signal subHabitTap()

    readonly property var colors: Theme.palette(root)
    readonly property string habitId: habit.id !== undefined ? habit.id : ""
    readonly property bool isCompleted: habit.isCompleted === true
    readonly property bool isPrayer: habit.isPrayer === true
    readonly property color habitColor: habit.backgroundColor !== undefined ? habit.backgroundColor : colors.accentGreen
    readonly property string customInitial: habit.customInitial !== undefined && habit.customInitial !== null
                                            ? String(habit.customInitial) : ""
    readonly property int currentStreak: habit.currentStreak !== undefined ? habit.currentStreak : 0
    // The sub-habits to show as badges, always in their listing order.
    readonly property var subHabitBadges: {
        const order = [["prayed_in_masjid", "Masjid"], ["prayed_adhkar", "Adhkar"],
                       ["recited_ayatul_kursi", "Ayatul Kursi"]]
        const done = habit.completedSubHabits !== undefined ? habit.completedSubHabits : []
        return order.filter(entry => done.indexOf(entry[0]) >= 0)
    }
    readonly property bool showsSubHabits: isPrayer && isCompleted && subHabitBadges.length > 0

    function pressCheck() {
        const wasCompleted = root.isCompleted
        root.toggle()
        if (!wasCompleted)
            root.confettiTrigger += 1
    }

    function clickRow() {
        if (root.isPrayer && root.isCompleted && root.hasSubHabitTap)
            root.subHabitTap()
    }

    function withAlpha(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, alpha)
    }

    objectName: "habitCard_" + habitId
    implicitWidth: 320
    implicitHeight: Math.max(36, row.implicitHeight)

    // The whole row takes clicks: the left button for the sub-habits, the right one for the menu.
    MouseArea {
        objectName: "habitRow_" + root.habitId
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup(mouse.x, mouse.y)
            else
                root.clickRow()
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            objectName: "habitIcon_" + root.habitId
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.withAlpha(root.habitColor, 0.2)
            }
            Text {
                objectName: "habitInitial_" + root.habitId
                anchors.centerIn: parent
                visible: root.customInitial !== ""
                textFormat: Text.PlainText
                text: root.customInitial
                font: Theme.appFont(16, Font.Bold)
                color: root.habitColor
            }
            HabitGlyph {
                objectName: "habitSymbol_" + root.habitId
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: root.customInitial === ""
                name: root.customInitial === "" && root.habit.sfSymbol !== undefined ? root.habit.sfSymbol : ""
                pointSize: 15
                weight: Font.DemiBold
                color: root.habitColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Text {
                objectName: "habitName_" + root.habitId
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.habit.name !== undefined ? root.habit.name : ""
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }

            Row {
                objectName: "habitSubHabits_" + root.habitId
                visible: root.showsSubHabits
                spacing: 4
                // Shrinks (down to 0.6) rather than running past the column.
                readonly property real fullWidth: {
                    let sum = 0
                    for (let i = 0; i < badges.count; ++i) {
                        const badge = badges.itemAt(i)
                        if (badge)
                            sum += badge.implicitWidth
                    }
                    return sum + Math.max(0, badges.count - 1) * spacing
                }
                scale: fullWidth > 0 ? Math.max(0.6, Math.min(1, parent.width / fullWidth)) : 1
                transformOrigin: root.LayoutMirroring.enabled ? Item.Right : Item.Left

                Repeater {
                    id: badges
                    model: root.showsSubHabits ? root.subHabitBadges : []

                    Rectangle {
                        required property var modelData
                        objectName: "habitSubHabitBadge_" + modelData[0]
                        implicitWidth: badgeRow.implicitWidth + 12
                        implicitHeight: badgeRow.implicitHeight + 8
                        width: implicitWidth
                        height: implicitHeight
                        radius: height / 2
                        color: root.withAlpha(Theme.appGreen, 0.12)

                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 2
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11
                                height: 11
                                name: "checkmark"
                                pointSize: 10
                                weight: Font.Bold
                                color: Theme.appGreen
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: qsTrId(parent.parent.modelData[1])
                                maximumLineCount: 1
                                font: Theme.appFont(10, Font.Bold)
                                color: Theme.appGreen
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "habitStreak_" + root.habitId
                visible: root.currentStreak >= 1
                spacing: 3
                HabitGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "flame.fill"
                    pointSize: 13
                    color: "#FF3B30"
                }
                Text {
                    objectName: "habitStreakCount_" + root.habitId
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: qsTrId("%lld").replace("%lld", Theme.count(root.currentStreak))
                    font: Theme.appFont(13, Font.Bold)
                    color: root.withAlpha(root.colors.primaryLabel, 0.6)
                }
            }
        }

        T.AbstractButton {
            id: check
            objectName: "habitCheck_" + root.habitId
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            Accessible.name: root.habit.name !== undefined ? root.habit.name : ""
            Accessible.checkable: true
            Accessible.checked: root.isCompleted

            // Only the circle answers the pointer.
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const dx = point.x - 12
                    const dy = point.y - 12
                    return dx * dx + dy * dy <= 144
                }
            }

            onClicked: root.pressCheck()

            contentItem: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: root.isCompleted ? Theme.appGreen : "transparent"
                    border.width: 1.5
                    border.color: root.isCompleted ? Theme.appGreen : root.withAlpha(root.colors.primaryLabel, 0.6)
                }
                SymbolImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    visible: root.isCompleted
                    name: "checkmark"
                    pointSize: 12
                    weight: Font.Bold
                    color: "white"
                }
            }

            HabitConfetti {
                objectName: "habitConfetti_" + root.habitId
                anchors.centerIn: parent
                trigger: root.confettiTrigger
            }
        }
    }

    // The row's context menu: a prayer cannot be deleted; any other habit can, after the alert.
    T.Popup {
        id: menu
        objectName: "habitMenu_" + root.habitId

        function popup(px, py) {
            x = Math.min(px, root.width - implicitWidth)
            y = py
            open()
        }

        padding: 6
        margins: 8
        modal: false
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        implicitWidth: Math.max(160, menuColumn.implicitWidth + 12)
        implicitHeight: menuColumn.implicitHeight + 12

        background: Rectangle {
            radius: 12
            color: root.colors.raisedBackground
            border.color: root.withAlpha(root.colors.primaryLabel, 0.12)
        }

        contentItem: Column {
            id: menuColumn

            Text {
                objectName: "habitMandatoryNote_" + root.habitId
                visible: root.isPrayer
                leftPadding: 10
                rightPadding: 10
                topPadding: 6
                bottomPadding: 6
                textFormat: Text.PlainText
                text: qsTrId("This is a mandatory habit")
                font: Theme.appFont(14, Font.Medium)
                color: root.withAlpha(root.colors.primaryLabel, 0.6)
            }

            T.AbstractButton {
                id: deleteEntry
                objectName: "habitMenuDelete_" + root.habitId
                visible: !root.isPrayer
                width: Math.max(implicitWidth, menuColumn.width)
                implicitWidth: deleteRow.implicitWidth + 20
                implicitHeight: 30
                onClicked: {
                    menu.close()
                    root.showDeleteAlert = true
                }
                background: Rectangle {
                    radius: 8
                    color: deleteEntry.hovered ? Qt.rgba(1, 0.23, 0.19, 0.12) : "transparent"
                }
                contentItem: Item {
                    Row {
                        id: deleteRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        spacing: 8
                        HabitGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            name: "trash"
                            pointSize: 14
                            color: "#FF3B30"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: qsTrId("Delete")
                            font: Theme.appFont(14, Font.Medium)
                            color: "#FF3B30"
                        }
                    }
                }
            }
        }
    }

    // The confirmation: "Cancel" only closes it; "Delete" closes it and asks the owner to remove.
    MacCardCover {
        id: deleteAlert
        objectName: "habitDeleteAlert_" + root.habitId
        size: Qt.size(380, 210)
        isPresented: root.showDeleteAlert
        onDismiss: root.showDeleteAlert = false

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
                        spacing: 10

                        Text {
                            objectName: "habitDeleteTitle"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: qsTrId("Delete Habit")
                            horizontalAlignment: Text.AlignHCenter
                            font: Theme.appFont(17, Font.Bold)
                            color: root.colors.primaryLabel
                        }
                        Text {
                            objectName: "habitDeleteMessage"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: qsTrId("Are you sure you want to remove \"%@\"? All progress will be lost.")
                                  .replace("%@", () => root.habit.name !== undefined ? root.habit.name : "")
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font: Theme.appFont(13)
                            color: root.withAlpha(root.colors.primaryLabel, 0.7)
                        }
                        Item { Layout.fillHeight: true }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10

                            Repeater {
                                model: [{ key: "Cancel", destructive: false }, { key: "Delete", destructive: true }]

                                T.AbstractButton {
                                    id: alertButton
                                    required property var modelData
                                    objectName: modelData.destructive ? "habitDeleteConfirm" : "habitDeleteCancel"
                                    Layout.fillWidth: true
                                    implicitHeight: 36
                                    focusPolicy: Qt.NoFocus
                                    onClicked: {
                                        root.showDeleteAlert = false
                                        if (modelData.destructive)
                                            root.remove()
                                    }
                                    background: Rectangle {
                                        radius: height / 2
                                        color: alertButton.modelData.destructive
                                               ? "#FF3B30" : root.withAlpha(root.colors.primaryLabel, 0.1)
                                    }
                                    contentItem: Text {
                                        textFormat: Text.PlainText
                                        text: qsTrId(alertButton.modelData.key)
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        font: Theme.appFont(14, Font.DemiBold)
                                        color: alertButton.modelData.destructive ? "white" : root.colors.primaryLabel
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
