import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The green confirm button at the end of a sheet's footer.
//
//     SaveButton {
//         label: "Start Block"          // a text key, shown in the selected language
//         isEnabled: editor.canSave     // false: presses are ignored and it is drawn at half opacity
//         onAction: editor.save()
//     }
Item {
    id: root

    property string label
    property bool isEnabled: true

    signal action()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    T.AbstractButton {
        id: button
        objectName: "saveButtonCapsule"
        anchors.fill: parent
        enabled: root.isEnabled
        opacity: root.isEnabled ? 1 : 0.5
        leftPadding: 40
        rightPadding: 40
        topPadding: 0
        bottomPadding: 0
        implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
        implicitHeight: 42
        focusPolicy: Qt.StrongFocus
        Accessible.name: title.text

        onClicked: root.action()

        contentItem: Text {
            id: title
            objectName: "saveButtonTitle"
            text: qsTrId(root.label)
            font: Theme.appFont(16, Font.Bold)
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: height / 2
            color: EditorControls.appGreen
            opacity: button.pressed ? 0.85 : 1
        }
    }
}
