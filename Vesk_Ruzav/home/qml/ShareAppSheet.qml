import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Home

// The share card (720 by 560, presented by the home screen): the ready-made message and a grid of
// share targets. The services' tiles open their share pages and close the card; Instagram and Copy
// Link copy the message and show "Copied"; More offers the five services and Copy Link in a small list.
// Draws in the dark scheme over its own backdrop.
Item {
    id: root

    readonly property string colorScheme: "dark"
    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    // Closes whatever presents the card; the card's own dismiss by default.
    property var dismiss: function() { MacCardEnvironment.macCardDismiss() }
    property alias moreOpen: morePanel.visible

    implicitWidth: 720
    implicitHeight: 560

    function faded(opacity) {
        return Qt.rgba(primary.r, primary.g, primary.b, opacity)
    }

    ShareAppSheetModel {
        id: shareModel
        onCloseRequested: root.dismiss()
    }

    // The "share_app" backdrop: the application's greens, darkened.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: "#0B5E3A" }
            GradientStop { position: 0.55; color: "#064452" }
            GradientStop { position: 1; color: "#050B10" }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: 16 + 44
        contentWidth: width
        contentHeight: content.height + 8 + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 20
            y: 8
            width: scroller.width - 40
            spacing: 16

            Column {
                width: parent.width
                spacing: 8

                AssetImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 52
                    height: 52
                    name: "appLogo"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("Share Vesk Redav")
                    font: Theme.appFont(20, Font.Bold)
                    color: root.primary
                }
                Text {
                    x: 16
                    width: parent.width - 32
                    text: qsTrId("Help someone you care about guard their screen too.")
                    font: Theme.appFont(14, Font.Medium)
                    color: root.faded(0.6)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }

            Rectangle {
                width: parent.width
                height: messageText.implicitHeight + 24
                radius: 12
                color: root.colors.ultraThinMaterial
                border.color: Qt.rgba(1, 1, 1, 0.2)
                border.width: 1

                TextEdit {
                    id: messageText
                    objectName: "shareMessage"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    // A word joiner after the scheme keeps the address in one piece: the line breaker
                    // would otherwise break it after "https://". Copying takes the message without it.
                    text: shareModel.shareMessage.replace("://", "://\u2060")
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    Keys.onPressed: (event) => {
                        if (event.matches(StandardKey.Copy) && selectedText.length > 0) {
                            plainCopy.text = selectedText.replace(/\u2060/g, "")
                            plainCopy.selectAll()
                            plainCopy.copy()
                            event.accepted = true
                        }
                    }
                    wrapMode: TextEdit.Wrap
                    font: Theme.appFont(12, Font.Normal)
                    color: root.faded(0.7)
                    selectionColor: Theme.appGreen
                    horizontalAlignment: TextEdit.AlignLeft
                }
                TextEdit {
                    id: plainCopy
                    visible: false
                    textFormat: TextEdit.PlainText
                }
            }

            Grid {
                id: grid
                objectName: "shareTargets"
                width: parent.width
                columns: 4
                rowSpacing: 14
                columnSpacing: 12
                readonly property real tileWidth: (width - 3 * columnSpacing) / 4

                Repeater {
                    model: shareModel.targets

                    ShareTile {
                        required property var modelData
                        width: grid.tileWidth
                        target: modelData
                        copied: shareModel.copied === modelData.target
                        primary: root.primary
                        onTapped: {
                            if (modelData.target === "more") {
                                shareModel.moreTapped()
                                morePanel.visible = true
                            } else {
                                shareModel.share(modelData.target)
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "instagramHint"
                width: parent.width
                text: qsTrId("Message copied — paste it into your Instagram post.")
                font: Theme.appFont(11, Font.Medium)
                color: root.faded(0.55)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                opacity: shareModel.copied === "instagram" ? 1 : 0
                visible: shareModel.copied === "instagram" || opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            }
        }
    }

    MacCloseButton {}

    // More's list: a click beside it closes it.
    MouseArea {
        anchors.fill: parent
        visible: morePanel.visible
        onClicked: morePanel.visible = false
    }

    Rectangle {
        id: morePanel
        objectName: "moreList"
        visible: false
        anchors.centerIn: parent
        width: 260
        height: moreColumn.implicitHeight + 16
        radius: 14
        color: "#2C2C2E"
        border.color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 1

        Column {
            id: moreColumn
            x: 8
            y: 8
            width: parent.width - 16

            Repeater {
                model: shareModel.moreTargets

                Rectangle {
                    id: moreRow
                    required property var modelData
                    objectName: "more_" + modelData.target
                    width: moreColumn.width
                    height: 40
                    radius: 8
                    color: rowHover.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"

                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12

                        Item {
                            width: 22
                            height: 22
                            AssetImage {
                                anchors.fill: parent
                                visible: moreRow.modelData.image !== ""
                                name: moreRow.modelData.image
                                templateColor: root.primary
                            }
                            SymbolImage {
                                anchors.fill: parent
                                visible: moreRow.modelData.symbol !== ""
                                name: moreRow.modelData.symbol
                                pointSize: 17
                                weight: Font.DemiBold
                                color: root.primary
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: moreRow.modelData.localizedTitle ? qsTrId(moreRow.modelData.title) : moreRow.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.appFont(13, Font.Medium)
                            color: root.primary
                        }
                    }

                    HoverHandler { id: rowHover }
                    TapHandler {
                        onTapped: {
                            morePanel.visible = false
                            shareModel.shareFromMore(moreRow.modelData.target)
                        }
                    }
                }
            }
        }
    }
}
