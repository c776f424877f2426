import QtQuick

// The guide panel: a transparent, frameless window above the others that never takes the focus, so
// the system settings under it stay the active window. The controller (`guide`) places, shows, hides
// and drops it.
Window {
    id: guideWindow
    objectName: "accessibilityGuide"
    title: guideWindow.guide.appName
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
           | Qt.NoDropShadowWindowHint
    color: "transparent"
    width: 512
    height: 393
    visible: false

    required property QtObject guide

    AccessibilityGuideView {
        anchors.fill: parent
        appName: guideWindow.guide.appName
        bundleUrl: guideWindow.guide.bundleUrl
        iconSource: guideWindow.guide.iconSource
    }
}
