import QtQuick

// One child device's details (placeholder until its owner draws it). Interface:
//   property var device                 the ChildDevice's JSON object (as pushed with the route)
//   property var navigationController
Item {
    objectName: "deviceDetailsView"
    property var device: ({})
    property var navigationController: null
}
