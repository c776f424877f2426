import QtQuick
import QtQuick.Controls

// Covers the window while a browser sign-in waits for its callback: the user finishes in the browser,
// or cancels, or opens the page again. Shows nothing while no flow waits. Place it over the whole
// window's content.
Item {
    id: root
    objectName: "browserAuthWaitingCard"
    anchors.fill: parent

    // The shared browser sign-in flow (BrowserAuthFlow).
    required property QtObject flow
    // The application's interface language ("language"), as the rest of the window uses it: texts follow
    // the application's translations; a right-to-left language mirrors the card.
    property string languageCode: ""

    LayoutMirroring.enabled: languageCode.startsWith("ar")
    LayoutMirroring.childrenInherit: true

    readonly property bool shown: flow !== null && flow.isWaiting
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    SystemPalette {
        id: palette
        colorGroup: SystemPalette.Active
    }

    // The dimmed window; it also keeps clicks from reaching what lies beneath.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.8)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
        }
    }

    Rectangle {
        id: card
        objectName: "browserAuthCard"
        anchors.centerIn: parent
        width: 340
        height: content.implicitHeight + 2 * 28
        radius: 26
        // A thin, translucent surface over the dimmed window.
        color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b, 0.92)

        Column {
            id: content
            anchors.fill: parent
            anchors.margins: 28
            spacing: 16

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                running: root.shown
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Continue in your browser")
                font.pixelSize: 18
                font.bold: true
                color: palette.windowText
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Finish up on the page that just opened, then come back here.")
                font.pixelSize: 13
                color: palette.windowText
                opacity: 0.6
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                Button {
                    objectName: "browserAuthCancel"
                    text: qsTr("Cancel")
                    font.pixelSize: 15
                    onClicked: root.flow.cancelBrowserFlows()
                }

                Button {
                    id: reopen
                    objectName: "browserAuthReopen"
                    text: qsTr("Open browser again")
                    font.pixelSize: 15
                    highlighted: true
                    onClicked: root.flow.reopenBrowser()
                }
            }
        }
    }

    // The default action: Return opens the browser again.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.shown
        onActivated: root.flow.reopenBrowser()
    }
}
