import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// The scrolling showcase of the Safe Internet step: the title, a looping video, the protected-sites
// figure, the "YOU CAN BLOCK" grid of eight features and three testimonials. `scrolled` reports each move
// of the content (how far it has moved up and the showcase's full height), never the first layout. While
// `showsReviewClose` the header carries the review close button.
Flickable {
    id: root
    objectName: "safeInternetShowcase"

    property bool showsReviewClose: false
    property bool reviewCloseEnabled: true
    // The clip played in the video section; none leaves the section empty.
    property url videoUrl: "qrc:/qt/qml/VeskRuzav/UiKit/resources/breathing-loop.mp4"

    signal reviewCloseClicked()
    signal scrolled(real offset, real height)

    readonly property var colors: Theme.palette(root)
    readonly property color indigo: Qt.rgba(79 / 255, 70 / 255, 229 / 255, 1)
    readonly property color securityPink: Qt.rgba(1, 101 / 255, 132 / 255, 1)
    readonly property color privacyBlue: Qt.rgba(72 / 255, 149 / 255, 239 / 255, 1)
    readonly property color contentPurple: Qt.rgba(167 / 255, 139 / 255, 250 / 255, 1)
    readonly property color featureTeal: Qt.rgba(45 / 255, 212 / 255, 191 / 255, 1)
    readonly property color starGold: Qt.rgba(245 / 255, 158 / 255, 11 / 255, 1)

    // The grid's entries, row by row: icon, title (a text key), colour.
    readonly property var blockChips: [
        {icon: "eye.slash.fill", title: "Block Adult Content", color: contentPurple},
        {icon: "hand.raised.fill", title: "Block Ads", color: privacyBlue},
        {icon: "dice.fill", title: "Block Gambling", color: contentPurple},
        {icon: "person.fill.viewfinder", title: "Block Trackers", color: privacyBlue},
        {icon: "exclamationmark.shield.fill", title: "Block Phishing", color: securityPink},
        {icon: "ladybug.fill", title: "Block Malware", color: securityPink},
        {icon: "moon.stars.fill", title: "Islamic Safe Mode", color: featureTeal},
        {icon: "magnifyingglass", title: "Safe Search", color: featureTeal}
    ]
    // The testimonials: quote (a text key) and the reviewer's name (plain text).
    readonly property var reviews: [
        {quote: "I set it up on every computer at home in a few minutes. The whole family is covered now.",
         name: "Amina K."},
        {quote: "Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.",
         name: "Daniel R."},
        {quote: "Safe Search and the Islamic safe mode give me peace of mind when my son is online.",
         name: "Yusuf M."}
    ]

    function faded(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
    function initial(name) { return String(name).length > 0 ? String(name).charAt(0).toUpperCase() : "" }

    contentWidth: width
    contentHeight: stack.height + 16
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    onContentYChanged: root.scrolled(contentY, stack.height)

    ColumnLayout {
        id: stack
        objectName: "showcaseStack"
        x: 20
        y: 16
        width: root.width - 40
        spacing: 16

        // The header: the title, the subtitle and, in review mode, the close button at its corner.
        Item {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight

            Column {
                id: header
                width: parent.width
                spacing: 4

                Row {
                    objectName: "showcaseTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Text {
                        text: qsTrId("Safe ")
                        font: Qt.font({family: Theme.fontFamily, pixelSize: 26, weight: Font.Black})
                        color: root.colors.primaryLabel
                    }
                    Text {
                        text: qsTrId("Internet")
                        font: Qt.font({family: Theme.fontFamily, pixelSize: 26, weight: Font.Black})
                        color: root.indigo
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("DNS-level protection for your entire device")
                    font: Theme.appFont(14, Font.Bold)
                    color: root.colors.primaryLabel
                }
            }

            T.AbstractButton {
                objectName: "reviewClose"
                anchors.top: parent.top
                anchors.right: parent.right
                width: 36
                height: 36
                visible: root.showsReviewClose
                enabled: root.reviewCloseEnabled
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.reviewCloseClicked()
                background: GlassCircle {}
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "xmark"
                        pointSize: 15
                        weight: Font.Medium
                        color: root.colors.primaryLabel
                    }
                }
            }
        }

        // The video, on white, in a rounded frame.
        Rectangle {
            id: videoFrame
            objectName: "showcaseVideo"
            Layout.fillWidth: true
            implicitHeight: 250
            radius: 26
            color: "white"
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
            layer.effect: Effects.OpacityMask {
                maskSource: Rectangle { width: videoFrame.width; height: videoFrame.height; radius: 26 }
            }
            LoopingVideoPlayer {
                anchors.fill: parent
                url: root.videoUrl
                videoGravity: LoopingVideoPlayer.Fill
            }
        }

        // The protected-sites figure.
        GlassCard {
            objectName: "showcaseCounter"
            Layout.fillWidth: true
            Item {
                anchors.fill: parent
                implicitHeight: counterRow.implicitHeight + 40
                RowLayout {
                    id: counterRow
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 14
                    SafeInternetShowcaseSymbol {
                        name: "shield.fill"
                        pointSize: 24
                        weight: Font.DemiBold
                        color: root.indigo
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Row {
                            Text {
                                anchors.baseline: figure.baseline
                                text: qsTrId("Protected from ")
                                font: Theme.appFont(16, Font.DemiBold)
                                color: root.colors.primaryLabel
                            }
                            Text {
                                id: figure
                                text: qsTrId("6 Million+")
                                font: Qt.font({family: Theme.fontFamily, pixelSize: 17, weight: Font.Black})
                                color: root.indigo
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("harmful sites blocked — completely FREE")
                            font: Theme.appFont(13, Font.Medium)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            color: root.faded(root.colors.primaryLabel, 0.6)
                        }
                    }
                }
            }
        }

        // "YOU CAN BLOCK" between two fading lines.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: root.faded(root.indigo, 0.2) }
                }
            }
            Text {
                objectName: "showcaseBlockHeading"
                text: qsTrId("YOU CAN BLOCK")
                font: Theme.appFont(14, Font.Bold)
                color: root.indigo
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.faded(root.indigo, 0.2) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }

        // The eight features, two to a row.
        GridLayout {
            objectName: "showcaseGrid"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: root.blockChips
                delegate: GlassCard {
                    required property var modelData
                    objectName: "chip:" + modelData.title
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 1
                    Item {
                        anchors.fill: parent
                        implicitHeight: chipRow.implicitHeight + 32
                        RowLayout {
                            id: chipRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            SafeInternetShowcaseSymbol {
                                name: modelData.icon
                                pointSize: 16
                                weight: Font.DemiBold
                                color: root.faded(modelData.color, 0.7)
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTrId(modelData.title)
                                font: Theme.appFont(13, Font.DemiBold)
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                color: root.colors.primaryLabel
                            }
                        }
                    }
                }
            }
        }

        // The testimonials.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: root.reviews
                delegate: GlassCard {
                    required property var modelData
                    required property int index
                    objectName: "review" + index
                    Layout.fillWidth: true
                    Item {
                        anchors.fill: parent
                        implicitHeight: reviewColumn.implicitHeight + 28
                        ColumnLayout {
                            id: reviewColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text {
                                text: "★★★★★"
                                font: Theme.appFont(15)
                                color: root.starGold
                            }
                            Text {
                                Layout.fillWidth: true
                                text: "“" + qsTrId(modelData.quote) + "”"
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.italic: true
                                color: root.faded(root.colors.primaryLabel, 0.88)
                            }
                            RowLayout {
                                spacing: 10
                                Rectangle {
                                    implicitWidth: 30
                                    implicitHeight: 30
                                    radius: 15
                                    color: root.faded(root.indigo, 0.15)
                                    Text {
                                        objectName: "reviewInitial" + index
                                        anchors.centerIn: parent
                                        text: root.initial(modelData.name)
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(12, Font.Bold)
                                        color: root.indigo
                                    }
                                }
                                Text {
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(14, Font.DemiBold)
                                    color: root.colors.primaryLabel
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: 8
        }
    }
}
