import QtQuick

// The main window: 800 by 700, identified as "main". Closing it keeps the application running in
// the tray; the application's Quit shortcut ends it.
Window {
    id: window
    objectName: "main"
    title: "Vesk Redav"
    width: 800
    height: 700
    minimumWidth: 800
    maximumWidth: 800
    minimumHeight: 700
    maximumHeight: 700
    visible: true
    color: "#F4F6F5"

    signal quitRequested()

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: window.quitRequested()
    }
}
