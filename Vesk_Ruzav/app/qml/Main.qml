import QtQuick
import VeskRuzav.Account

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

    // The browser sign-in flow and the interface language, handed in by the application at load.
    property QtObject browserAuthFlow: null
    property QtObject languageManager: null

    // While a browser sign-in waits for its callback, the waiting card covers the whole window.
    BrowserAuthWaitingCard {
        z: 1000
        flow: window.browserAuthFlow
        languageCode: window.languageManager ? window.languageManager.languageCode : ""
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: window.quitRequested()
    }
}
