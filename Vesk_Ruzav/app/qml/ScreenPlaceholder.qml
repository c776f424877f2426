import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App

// A screen whose subsystem is not built yet: its symbol and title, centred, on the window's background.
// Every screen of the main window receives the navigation controller of the tab it is shown in.
Item {
    id: screen

    // The stack this screen is shown in; pushing on it shows the next screen above this one.
    property var navigationController: null
    property string symbol
    // The screen's title, already translated; empty for a screen that shows only its symbol.
    property string title
    // Screens that draw their own header (no title bar of the shell above them) carry their own back
    // button.
    property bool drawsOwnBack: false

    readonly property var colors: Theme.palette(screen)

    Loader {
        objectName: "ownBack"
        active: screen.drawsOwnBack
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        sourceComponent: MacScreenTitle {
            showsBack: true
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        AccentGradientFill {
            anchors.horizontalCenter: parent.horizontalCenter
            TabSymbol {
                name: screen.symbol
                pointSize: 40
                weight: Font.DemiBold
                color: screen.colors.accentGreen
                knockoutColor: screen.colors.appBackground
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: screen.title.length > 0
            text: screen.title
            font: Theme.appFont(20, Font.Bold)
            color: screen.colors.primaryLabel
            opacity: 0.8
        }
    }
}
