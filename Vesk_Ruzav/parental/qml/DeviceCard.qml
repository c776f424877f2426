import QtQuick

// The selected device's card (placeholder). Interface:
//   property var device   {childUserName, deviceName, ...} (the device map); signal clicked()
Item {
    property var device: ({})
    signal clicked()
    implicitHeight: 80
}
