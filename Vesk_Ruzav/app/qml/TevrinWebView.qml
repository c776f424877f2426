import QtQuick
import VeskRuzav.App

// No content: an empty screen under its title.
Item {
    objectName: "tevrinWebView"
    property var navigationController: null
}
