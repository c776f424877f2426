import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The switches of the prayer sheets, tinted appGreen, without a label. It shows `on` as the settings
// hold it: a click reports `toggledTo` with the new value and the switch follows once the settings
// change (a refused permission leaves it off).
T.Switch {
    id: root

    property bool on: false
    property string accessibleName

    signal toggledTo(bool on)

    readonly property var colors: Theme.palette(root)

    checkable: false
    checked: on
    implicitWidth: 42
    implicitHeight: 24
    focusPolicy: Qt.StrongFocus
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: on
    onClicked: toggledTo(!on)

    indicator: Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.on ? Theme.appGreen : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                   root.colors.primaryLabel.b, 0.18)
        opacity: root.enabled ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: root.on !== root.mirrored ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
}
