import QtQuick
import QtWebChannel
import QtWebEngine

// The shield window: frameless, above every other window, transparent where the page is. The overlay
// places, shows and hides it and chooses the page; the page's messages reach `bridge` as the web
// channel object "shield", and the bridge judges every navigation.
Window {
    id: shieldWindow
    objectName: "shield"
    title: "Vesk Redav"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    visible: false

    required property QtObject bridge

    WebChannel {
        id: channel
        Component.onCompleted: registerObject("shield", shieldWindow.bridge)
    }

    WebEngineView {
        id: page
        objectName: "shieldPage"
        anchors.fill: parent
        backgroundColor: "transparent"
        webChannel: channel
        settings.javascriptCanOpenWindows: false

        // No browser menu (back, reload, view source) over the shield.
        onContextMenuRequested: request => request.accepted = true

        // The page reaches the channel through the client script that ships with Qt.
        Component.onCompleted: {
            const client = WebEngine.script()
            client.name = "qwebchannel"
            client.sourceUrl = "qrc:///qtwebchannel/qwebchannel.js"
            client.injectionPoint = WebEngineScript.DocumentCreation
            client.worldId = WebEngineScript.MainWorld
            userScripts.insert(client)
        }
    }
}
