import QtQuick

// One protection tab of the selected child device (placeholder until its owner draws it). Interface:
//   property var viewModel              the device's ChildDeviceControlViewModel
// The tab sizes itself to its content (implicitHeight); the screen scrolls it.
Item {
    objectName: "AppBlockingTabView"
    property var viewModel: null
    implicitHeight: 100
}
