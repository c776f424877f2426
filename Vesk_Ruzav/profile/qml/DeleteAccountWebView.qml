import QtQuick
import QtWebChannel
import QtWebEngine
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Profile

// The account deletion form of the product's site in the web engine. The page object decides
// everything: which pages the view may show (others open in the browser), how long a load may take, what
// the form's reported success leads to (the account service's word where it has one, protection off and
// the PIN, then the sign-out with erase). The watching script runs in the main frame in a world of its own, the only place the
// web channel reaches; the site's own scripts and frames cannot post to it.
Item {
    id: root
    objectName: "deleteAccountWebView"

    readonly property alias page: deletion
    readonly property alias view: web
    readonly property var colors: Theme.palette(root)
    // Held for the owner; the page never calls it.
    signal dismissRequested()

    AccountDeletionPage { id: deletion }

    // All the page's script reaches: the report of its message. The page object itself stays out of the
    // channel, so nothing in the page can set the address it is judged by or open links.
    QtObject {
        id: bridge
        function report(body) { deletion.report(String(body)) }
    }

    WebChannel {
        id: channel
        Component.onCompleted: registerObject("deletionPage", bridge)
    }

    // A load that has not finished within its minute is stopped.
    Connections {
        target: deletion
        function onLoadTimedOut() { web.stop() }
    }

    WebEngineView {
        id: web
        objectName: "deletionWebView"
        anchors.fill: parent
        webChannel: channel
        webChannelWorld: WebEngineScript.ApplicationWorld
        settings.javascriptCanOpenWindows: false
        settings.localContentCanAccessRemoteUrls: false
        url: deletion.address

        onNavigationRequested: request => {
            if (!deletion.navigationRequested(request.url, request.isMainFrame))
                request.reject()
        }
        onNewWindowRequested: request => deletion.navigationRequested(request.requestedUrl, true)
        onUrlChanged: deletion.pageShown(url)
        onLoadingChanged: info => {
            if (info.status === WebEngineView.LoadStartedStatus)
                deletion.loadStarted()
            else
                deletion.loadEnded()
            if (info.status === WebEngineView.LoadSucceededStatus && deletion.isAllowedPage(web.url))
                web.runJavaScript(deletion.observerScript, WebEngineScript.ApplicationWorld)
        }
        onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => deletion.pageConsole(message)
        // No browser menu (developer tools, view source) outside debug builds.
        onContextMenuRequested: request => request.accepted = !deletion.debugEnabled
    }

    Rectangle {
        objectName: "deletionStatus"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: deletion.state === "checking" || deletion.state === "unconfirmed" || deletion.state === "uninstallBlocked"
                 || deletion.state === "confirmed"
        readonly property bool hasAction: deletion.state === "unconfirmed" || deletion.state === "confirmed"
        width: Math.min(parent.width - 48, Math.max(statusText.implicitWidth, actionLabel.implicitWidth) + 40)
        height: statusText.implicitHeight + 24 + (hasAction ? actionLabel.implicitHeight + 10 : 0)
        radius: height / 2
        color: root.colors.raisedBackground
        border.color: Qt.rgba(0, 0, 0, 0.1)

        Text {
            id: statusText
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            width: Math.min(implicitWidth, parent.parent.width - 88)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: deletion.state === "checking" ? qsTrId("Checking your deletion request…")
                  : deletion.state === "uninstallBlocked" ? qsTrId("Disable Uninstall Protection before logging out.")
                  : deletion.state === "confirmed" ? qsTrId("Your account deletion is confirmed.")
                  : qsTrId("Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.")
            font: Theme.appFont(13, Font.DemiBold)
            color: root.colors.primaryLabel
        }
        MouseArea {
            anchors.fill: parent
            onClicked: deletion.dismissMessage()
        }
        // What can be done next: ask the service again, or give the PIN again and erase.
        Text {
            id: actionLabel
            objectName: "deletionStatusAction"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: statusText.bottom
            anchors.topMargin: 10
            visible: parent.hasAction
            text: deletion.state === "confirmed" ? qsTrId("Sign Out and Erase") : qsTrId("Check Again")
            font: Theme.appFont(13, Font.Bold)
            color: Theme.appGreen
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: deletion.state === "confirmed" ? deletion.eraseAgain() : deletion.checkAgain()
            }
        }
    }

    PinGateCover { gate: deletion.pinGate }
}
