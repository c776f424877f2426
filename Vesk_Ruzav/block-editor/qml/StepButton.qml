import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// A round icon button: the symbol on a faint circle, which is also what answers clicks.
//
//     StepButton {
//         icon: "minus"                  // a symbol name (EditorSymbol)
//         label: qsTrId("Less")           // the accessibility label; the button shows only the symbol
//         small: true                     // 32 points wide with a 14-point symbol (else 44 and 18)
//         onAction: limit.decrease()
//     }
Item {
    id: root

    property string icon
    property string label
    property bool small: false
    // The circle's size and the symbol's; the sheet header's close button uses 36 and 14.
    property real frame: small ? 32 : 44
    property real pointSize: small ? 14 : 18
    property int weight: Font.Medium

    signal action()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    implicitWidth: frame
    implicitHeight: frame

    T.AbstractButton {
        id: button
        objectName: "stepButtonCircle"
        anchors.centerIn: parent
        width: root.frame
        height: root.frame
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.name: root.label
        Accessible.role: Accessible.Button

        onClicked: root.action()

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, button.pressed ? 0.16 : 0.08)
        }
        contentItem: Item {
            EditorSymbol {
                anchors.centerIn: parent
                name: root.icon
                pointSize: root.pointSize
                weight: root.weight
                color: root.primary
            }
        }
    }
}
