import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// "Create Custom Habit": the user types a name and creates a habit of their own, which then waits under
// "My Habits" on the add screen. A name of only spaces cannot be created; a save the store refuses is
// reported here and the sheet stays open. The presenter closes it on `closed`.
//
//     CustomHabitSheet { onCreated: (habitId) => adding.reload(); onClosed: cover.close() }
Rectangle {
    id: root

    property CustomHabitSheetModel model: CustomHabitSheetModel { }

    signal created(string habitId)
    signal closed()

    readonly property var colors: Theme.palette(root)

    color: colors.appBackground
    implicitWidth: 380
    implicitHeight: column.implicitHeight + 48

    function create() {
        if (root.model.create())
            root.closed()
    }

    Connections {
        target: root.model
        function onCreated(habitId) { root.created(habitId) }
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: root.closed()
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                objectName: "customHabitTitle"
                Layout.fillWidth: true
                text: qsTrId("Create Custom Habit")
                elide: Text.ElideRight
                font: Theme.appFont(19, Font.Bold)
                color: root.colors.primaryLabel
            }
            T.AbstractButton {
                objectName: "customHabitClose"
                implicitWidth: 28
                implicitHeight: 28
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.closed()
                background: GlassCircle {}
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "xmark"
                        pointSize: 13
                        weight: Font.Bold
                        color: root.colors.primaryLabel
                    }
                }
            }
        }

        Basic.TextField {
            id: nameField
            objectName: "customHabitName"
            Layout.fillWidth: true
            text: root.model.habitName
            placeholderText: qsTrId("Habit name")
            placeholderTextColor: root.colors.secondaryLabel
            font: Theme.appFont(15, Font.Medium)
            color: root.colors.primaryLabel
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            bottomPadding: 12
            focus: true
            background: Rectangle {
                radius: height / 2
                color: root.colors.cardBackground
                border.width: 1
                border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.15)
            }
            onTextEdited: root.model.habitName = text
            onAccepted: root.create()
            Component.onCompleted: forceActiveFocus()
        }

        Text {
            objectName: "customHabitError"
            visible: root.model.errorMessage !== ""
            Layout.fillWidth: true
            text: root.model.errorMessage
            wrapMode: Text.Wrap
            font: Theme.appFont(13, Font.DemiBold)
            color: "#E5484D"
        }

        MainCTAButton {
            objectName: "customHabitCreate"
            Layout.fillWidth: true
            title: "Create"
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            isEnabled: root.model.canCreate
            onAction: root.create()
        }
    }
}
