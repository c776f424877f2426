import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The switch of a protection: it shows `localEnabled`, which starts as `isEnabled` and takes each new
// value of it. Turned on, it shows on at once and reports `toggledTo(true)`; turned off, it reports
// `toggledTo(false)` and keeps showing on until `isEnabled` turns false (the device editor asks the
// PIN first, and a cancelled PIN leaves the protection on).
//
//     ProtectionSwitch {
//         isEnabled: viewModel.featureStates["custom_app_blocker"] === true
//         onToggledTo: (on) => viewModel.requestToggleFeature("custom_app_blocker", on)
//     }
T.Switch {
    id: root

    property bool isEnabled: false
    property bool localEnabled: isEnabled
    property string accessibleName

    signal toggledTo(bool on)

    onIsEnabledChanged: localEnabled = isEnabled

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    checkable: false
    checked: localEnabled
    implicitWidth: 42
    implicitHeight: 24
    // Drawn smaller on systems with glass surfaces.
    scale: Theme.glassSurfaces ? 0.8 : 1
    focusPolicy: Qt.StrongFocus
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: localEnabled

    onClicked: {
        if (!localEnabled) {
            localEnabled = true
            toggledTo(true)
        } else {
            toggledTo(false)
        }
    }

    indicator: Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? Theme.appGreen : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.16)
        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: root.checked !== root.mirrored ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
