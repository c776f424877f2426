import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The "Social" tab of the selected child device: the five platforms as cards that open and close,
// YouTube open at first; an open card shows the platform's two features with their switches. Every
// switch goes to the device editor, which asks the PIN before a protection goes off.
//
// Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    id: root
    objectName: "SocialMediaTabView"

    property var viewModel: null
    // The raw values of the open platforms; view state only.
    property var expandedPlatforms: ["youtube"]

    function toggleExpanded(raw) {
        const open = expandedPlatforms.slice()
        const at = open.indexOf(raw)
        if (at >= 0)
            open.splice(at, 1)
        else
            open.push(raw)
        expandedPlatforms = open
    }

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Repeater {
            model: ParentalTabText.platforms()
            delegate: ExpandablePlatformCard {
                required property var modelData
                Layout.fillWidth: true
                platform: modelData
                isExpanded: root.expandedPlatforms.indexOf(modelData.raw) >= 0
                viewModel: root.viewModel
                onToggleExpand: root.toggleExpanded(modelData.raw)
            }
        }
    }
}
