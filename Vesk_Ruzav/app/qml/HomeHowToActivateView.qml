import QtQuick
import VeskRuzav.Home as Home

// The shell's screen for the route `howToActivate`: the activation tutorial for turning the DNS filter
// on (`isActivate`) or off, which draws its own header and back button.
Home.HomeHowToActivateView {
    objectName: "homeHowToActivateView"
    property var navigationController: null
    property bool drawsOwnBack: true
}
