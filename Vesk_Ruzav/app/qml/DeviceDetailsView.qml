import QtQuick

// One child device's details; `device` is the device's record.
ScreenPlaceholder {
    objectName: "deviceDetailsView"
    property var device: ({})
    symbol: "figure.and.child.holdinghands"
}
