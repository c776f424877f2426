import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Organisation

// The site request panel's window: frameless, above other windows, sized to its card. The panel
// (SiteRequestPanel) places, shows and closes it; the card works through `model`.
Window {
    id: panelWindow
    objectName: "siteRequestPanel"
    title: "Vesk Redav"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    visible: false
    width: content.implicitWidth
    height: content.implicitHeight

    required property SiteRequestPanelModel model

    Shortcut {
        sequence: "Escape"
        enabled: !panelWindow.model.sending
        onActivated: panelWindow.model.cancel()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !panelWindow.model.sending
        onActivated: panelWindow.model.send()
    }

    AppLanguageModifier {
        id: content
        anchors.fill: parent

        Surface {
            id: card
            objectName: "siteRequestCard"
            readonly property var colors: Theme.palette(card)
            readonly property bool dark: Theme.isDarkAt(card)
            readonly property SiteRequestPanelModel model: panelWindow.model

            implicitWidth: 460
            implicitHeight: column.implicitHeight + 40
            radius: 26
            fillVisible: true
            fillColor: colors.cardBackground
            strokeColor: dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: card.width - 40
                spacing: 14

                Text {
                    objectName: "siteRequestTitle"
                    Layout.fillWidth: true
                    text: qsTrId("Ask your organisation to allow this site")
                    wrapMode: Text.Wrap
                    font: Theme.appFont(17, Font.Bold)
                    color: card.colors.primaryLabel
                }

                Rectangle {
                    objectName: "siteRequestSummary"
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 20
                    radius: 14
                    color: card.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.045)

                    ColumnLayout {
                        id: summary
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: 4

                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("What is sent")
                            font: Theme.appFont(13, Font.DemiBold)
                            color: card.colors.secondaryLabel
                        }
                        Text {
                            objectName: "siteRequestSite"
                            Layout.fillWidth: true
                            text: card.model.siteLine
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font: Theme.appFont(13)
                            color: card.colors.primaryLabel
                        }
                        Text {
                            objectName: "siteRequestMessage"
                            Layout.fillWidth: true
                            text: card.model.messageLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            font: Theme.appFont(13)
                            color: card.colors.secondaryLabel
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("Your organisation also sees this computer's name and the time.")
                            wrapMode: Text.Wrap
                            font: Theme.appFont(13)
                            color: card.colors.secondaryLabel
                        }
                    }
                }

                // The reason: three lines high, growing to five, then scrolling.
                Rectangle {
                    id: fieldBox
                    Layout.fillWidth: true
                    readonly property real lineHeight: metrics.height
                    implicitHeight: Math.min(Math.max(reason.contentHeight, 3 * lineHeight), 5 * lineHeight) + 12
                    radius: 7
                    color: card.dark ? Qt.rgba(1, 1, 1, 0.06) : "white"
                    border.width: 1
                    border.color: reason.activeFocus ? card.colors.accentGreen
                                                     : (card.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.18))

                    FontMetrics {
                        id: metrics
                        font: reason.font
                    }

                    Flickable {
                        id: scroller
                        anchors.fill: parent
                        anchors.margins: 6
                        clip: true
                        contentWidth: width
                        contentHeight: reason.contentHeight
                        boundsBehavior: Flickable.StopAtBounds

                        function follow(r) {
                            if (contentY >= r.y)
                                contentY = r.y
                            else if (contentY + height <= r.y + r.height)
                                contentY = r.y + r.height - height
                        }

                        TextEdit {
                            id: reason
                            objectName: "siteRequestReason"
                            width: scroller.width
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font: Theme.appFont(13)
                            color: card.colors.primaryLabel
                            selectionColor: card.colors.selectionFill
                            focus: true
                            text: card.model.text
                            onTextChanged: {
                                if (text === card.model.text)
                                    return
                                card.model.text = text
                                if (text !== card.model.text) {
                                    text = card.model.text
                                    cursorPosition = length
                                }
                            }
                            onCursorRectangleChanged: scroller.follow(cursorRectangle)
                            Component.onCompleted: forceActiveFocus()

                            Text {
                                anchors.fill: parent
                                visible: reason.text === "" && !reason.preeditText
                                text: qsTrId("Why do you need this site? (optional)")
                                font: reason.font
                                color: card.colors.secondaryLabel
                                elide: Text.ElideRight
                            }
                        }
                    }
                }

                Text {
                    objectName: "siteRequestFailure"
                    Layout.fillWidth: true
                    visible: card.model.failureText !== ""
                    text: card.model.failureText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.appFont(12)
                    color: "#E5352B"
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Item {
                        Layout.fillWidth: true
                    }

                    T.AbstractButton {
                        id: cancelButton
                        objectName: "siteRequestCancel"
                        enabled: !card.model.sending
                        focusPolicy: Qt.NoFocus
                        Accessible.name: cancelLabel.text
                        implicitWidth: cancelLabel.implicitWidth + 24
                        implicitHeight: cancelLabel.implicitHeight + 12
                        opacity: enabled ? 1 : 0.45
                        onClicked: card.model.cancel()

                        background: Rectangle {
                            radius: 7
                            color: card.dark ? Qt.rgba(1, 1, 1, cancelButton.pressed ? 0.2 : 0.12)
                                             : Qt.rgba(0, 0, 0, cancelButton.pressed ? 0.12 : 0.06)
                        }
                        contentItem: Text {
                            id: cancelLabel
                            text: qsTrId("Cancel")
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.appFont(13)
                            color: card.colors.primaryLabel
                        }
                    }

                    T.AbstractButton {
                        id: sendButton
                        objectName: "siteRequestSend"
                        enabled: !card.model.sending
                        focusPolicy: Qt.NoFocus
                        Accessible.name: sendLabel.text
                        implicitWidth: sendLabel.implicitWidth + 20
                        implicitHeight: sendLabel.implicitHeight + 12
                        onClicked: card.model.send()

                        background: Rectangle {
                            radius: height / 2
                            color: Theme.appGreen
                            opacity: sendButton.pressed ? 0.8 : (sendButton.enabled ? 1 : 0.6)
                        }
                        contentItem: Text {
                            id: sendLabel
                            text: card.model.sending ? qsTrId("Sending…") : qsTrId("Send request")
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.appFont(15, Font.Bold)
                            color: "white"
                        }
                    }
                }
            }
        }
    }
}
