import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The "Security" tab of the selected child device: four strict protections (DNS change, uninstall,
// risky words, emergency pause), each with its switch. Every switch goes to the device editor, which
// asks the PIN before a protection goes off.
//
// Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    id: root
    objectName: "SecurityProtectionTabView"

    property var viewModel: null

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Repeater {
            model: ParentalTabText.securityFeatures()
            delegate: SecurityFeatureCard {
                required property var modelData
                Layout.fillWidth: true
                feature: modelData
                isEnabled: root.viewModel !== null && root.viewModel.featureStates[modelData.featureId] === true
                onToggled: (on) => {
                    if (root.viewModel !== null)
                        root.viewModel.requestToggleFeature(modelData.featureId, on)
                }
            }
        }
    }
}
