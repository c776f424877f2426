import QtQuick

// One child device's chip (placeholder). Interface:
//   property string childUserName; property bool selected; signal clicked()
Item {
    property string childUserName: ""
    property bool selected: false
    signal clicked()
    implicitWidth: 72
    implicitHeight: 90
}
