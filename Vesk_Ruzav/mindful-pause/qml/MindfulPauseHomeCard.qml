import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The mindful pause's tile on the home screen over its card model: a status word, the title and
// subtitle, and either "Set up" or today's let-go figure with a rate bar. Tapping anywhere emits
// `tapped` (the home screen's action). The model reloads its figures each time the card is shown.
//
//     MindfulPauseHomeCard { model: homeCard; onTapped: openMindfulPause() }
T.AbstractButton {
    id: root

    property MindfulPauseHomeCardModel model: null
    signal tapped()

    readonly property bool dark: Theme.isDarkAt(root)
    // The two tints of the card.
    readonly property color mindfulPauseGreen: MindfulPausePieces.mindfulPauseGreen(dark)
    readonly property color mindfulPauseAmber: MindfulPausePieces.mindfulPauseAmber(dark)
    readonly property color tint: model !== null && model.isAmber ? mindfulPauseAmber : mindfulPauseGreen
    readonly property color primary: Theme.palette(root).primaryLabel

    readonly property int appCount: model !== null ? model.appCount : 0
    readonly property int triggered: model !== null ? model.triggered : 0

    focusPolicy: Qt.NoFocus
    padding: 16
    onClicked: root.tapped()
    onVisibleChanged: if (visible && model !== null) model.reload()
    Component.onCompleted: if (visible && model !== null) model.reload()

    background: BloomCard {
        tint: root.tint
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }

    contentItem: ColumnLayout {
        spacing: 0

        // 1. Status row.
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            MindfulPauseSetupSymbol { name: "wind"; pointSize: 18; weight: Font.Black; color: root.tint }
            Item { Layout.fillWidth: true }
            Rectangle {
                implicitWidth: statusText.implicitWidth + 18
                implicitHeight: statusText.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.1)
                Text {
                    id: statusText
                    objectName: "homeCardStatus"
                    anchors.centerIn: parent
                    text: root.model !== null ? qsTrId(root.model.statusWord) : ""
                    font: Theme.appFont(12, Font.DemiBold)
                    color: root.tint
                }
            }
        }

        // 2.
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

        // 3. Title block.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTrId("Pause Before Opening")
                font: Theme.appFont(20, Font.Bold)
                color: root.primary
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "homeCardSubtitle"
                Layout.fillWidth: true
                text: root.appCount > 0 ? qsTrId("%1 apps · breathe first").arg(Theme.count(root.appCount))
                                        : qsTrId("One breath before you scroll")
                font: Theme.appFont(13, Font.DemiBold)
                color: root.primary
                opacity: 0.6
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }

        // 4.
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

        // 5. Bottom block.
        RowLayout {
            objectName: "homeCardSetUp"
            visible: root.appCount === 0
            spacing: 6
            Text {
                text: qsTrId("Set up")
                font: Theme.appFont(15, Font.Bold)
                color: root.tint
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
            }
            MindfulPauseSetupSymbol { name: "arrow.forward"; pointSize: 14; weight: Font.Bold; color: root.tint }
        }

        ColumnLayout {
            objectName: "homeCardToday"
            visible: root.appCount > 0
            Layout.fillWidth: true
            spacing: 6

            MindfulPauseFigure {
                objectName: "homeCardFigure"
                visible: root.triggered > 0
                text: root.model !== null ? qsTrId("%lld of %lld").replace("%lld", Theme.count(root.model.letGo)).replace("%lld", Theme.count(root.model.triggered)) : ""
                size: 26
                unitScale: 0.6
                color: root.tint
            }
            Text {
                objectName: "homeCardCalm"
                visible: root.triggered === 0
                Layout.fillWidth: true
                text: qsTrId("Calm day")
                font: Theme.appFont(22, Font.Bold)
                color: root.tint
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 18
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "homeCardLine"
                Layout.fillWidth: true
                text: root.triggered > 0 ? qsTrId("%1 let go today").arg(root.model !== null ? root.model.percentText : "")
                                         : qsTrId("nothing pulled at you")
                font: Theme.appFont(13, Font.Medium)
                color: root.primary
                opacity: 0.6
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                horizontalAlignment: Text.AlignLeft
            }
            MindfulPauseRateBar {
                objectName: "homeCardRateBar"
                Layout.fillWidth: true
                rate: root.model !== null && root.model.hasRate ? root.model.rate : undefined
            }
        }
    }
}
