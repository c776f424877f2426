import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The top row of an editor sheet: a pencil, the name edited in place and the close button.
//
//     SheetHeader {
//         name: editor.name                        // the caller keeps the name...
//         onNameEdited: (name) => editor.name = name   // ...and takes each edit
//         prompt: qsTrId("Name this block")         // shown while the name is empty
//         editable: !editor.isLocked                // false: the name is shown but cannot be edited
//         onClose: dismiss()                        // the close button; it works while not editable too
//     }
Item {
    id: root

    property string name
    property string prompt
    property bool editable: true

    signal nameEdited(string name)
    signal close()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    implicitWidth: row.implicitWidth + 64
    implicitHeight: row.implicitHeight + 48

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        spacing: 10

        EditorSymbol {
            name: "pencil"
            pointSize: 18
            weight: Font.Black
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
        }

        Basic.TextField {
            objectName: "sheetHeaderName"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            text: root.name
            placeholderText: root.prompt
            placeholderTextColor: root.colors.secondaryLabel
            enabled: root.editable
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
            selectByMouse: true
            background: null
            padding: 0
            verticalAlignment: TextInput.AlignVCenter
            Accessible.name: qsTrId("Name")
            onTextEdited: root.nameEdited(text)
        }

        StepButton {
            objectName: "sheetHeaderClose"
            icon: "xmark"
            label: qsTrId("Close")
            frame: 36
            pointSize: 14
            weight: Font.DemiBold
            onAction: root.close()
        }
    }
}
