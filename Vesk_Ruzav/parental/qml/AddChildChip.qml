import QtQuick

// The "Add Child" chip of the device row (placeholder). Interface: signal clicked()
Item {
    signal clicked()
    implicitWidth: 72
    implicitHeight: 90
}
