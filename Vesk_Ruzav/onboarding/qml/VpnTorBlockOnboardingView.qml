import QtQuick

// The VPN and Tor step; reports once the choice is recorded.
Item {
    objectName: "vpnTorBlockOnboardingView"
    signal completed()
}
