import QtQuick

// The Parental tab's screen (placeholder until its owner draws it). Interface:
//   property var navigationController   the tab's stack (push("deviceDetails", {device}), push("emergencyCodes"))
Item {
    objectName: "parentalControlView"
    property var navigationController: null
}
