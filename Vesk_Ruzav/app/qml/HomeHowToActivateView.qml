import QtQuick

// The tutorial for turning the DNS filter on (`isActivate`) or off in the system's settings. It draws
// its own header.
ScreenPlaceholder {
    objectName: "homeHowToActivateView"
    property bool isActivate: true
    drawsOwnBack: true
    symbol: "shield"
}
