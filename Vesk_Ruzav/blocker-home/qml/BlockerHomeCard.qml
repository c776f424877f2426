import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The blocker's card on the home screen: "New" with "Set up" while nothing is set, "Off" while nothing
// runs, else the number of sessions running. A click anywhere on it emits `tapped` (the home screen
// selects the Blocker tab). It loads its counts when it comes on screen; an injected view model keeps
// its own.
Item {
    id: root

    property BlockerHomeCardModel viewModel: BlockerHomeCardModel {}
    readonly property var colors: Theme.palette(root)
    readonly property color cyan: "#32ade6"
    readonly property color primary: colors.primaryLabel

    signal tapped()

    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 32

    Component.onCompleted: viewModel.appeared()

    BloomCard {
        anchors.fill: parent
        tint: root.cyan
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }
    TapHandler { onTapped: root.tapped() }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            BlockerSymbol { name: "nosign"; pointSize: 18; weight: Font.Black; color: root.cyan }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "cardPill"
                text: root.viewModel.state === "new" ? qsTrId("New")
                    : root.viewModel.state === "off" ? qsTrId("Off") : qsTrId("Active")
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.appFont(12, Font.DemiBold)
                color: root.cyan
                leftPadding: 9
                rightPadding: 9
                topPadding: 4
                bottomPadding: 4
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(root.cyan.r, root.cyan.g, root.cyan.b, 0.15)
                }
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTrId("Blocker")
                textFormat: Text.PlainText
                font: Theme.appFont(20, Font.Bold)
                color: root.primary
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Quickly block distracting apps and websites")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.appFont(13, Font.DemiBold)
                color: root.faded(0.6)
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        RowLayout {
            objectName: "setUpLine"
            visible: root.viewModel.state === "new"
            spacing: 6
            Text {
                text: qsTrId("Set up")
                textFormat: Text.PlainText
                font: Theme.appFont(15, Font.Bold)
                color: root.cyan
            }
            BlockerSymbol { name: "arrow.forward"; pointSize: 14; weight: Font.Bold; color: root.cyan }
        }
        Text {
            objectName: "offLine"
            Layout.fillWidth: true
            visible: root.viewModel.state === "off"
            text: qsTrId("No active sessions")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            font: Theme.appFont(13, Font.Medium)
            color: root.faded(0.6)
        }
        ColumnLayout {
            objectName: "activeLine"
            visible: root.viewModel.state === "active"
            spacing: 2
            Text {
                objectName: "activeCount"
                text: qsTrId("%lld").replace("%lld", Theme.count(root.viewModel.activeCount))
                textFormat: Text.PlainText
                font: Theme.appFont(26, Font.Bold)
                color: root.cyan
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Active Sessions")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                font: Theme.appFont(13, Font.Medium)
                color: root.faded(0.6)
            }
        }
    }
}
