import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// One of the Blocker tab's three section cards: icon and status pill ("Off", or the number active), the
// title and two-line subtitle, and the footer with a forward arrow, or a lock when `locked`. A locked card
// still reports its clicks; the tab decides what they do.
Item {
    id: root

    property string symbol
    property color tint: colors.accentGreen
    property string title
    property string subtitle
    property string footer
    property int active: 0
    property bool locked: false
    readonly property var colors: Theme.palette(root)

    signal tapped()

    implicitWidth: 220
    implicitHeight: column.implicitHeight + 32

    BloomCard {
        anchors.fill: parent
        tint: root.tint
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
            BlockerSymbol { name: root.symbol; pointSize: 18; weight: Font.Black; color: root.tint }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "cardPill"
                text: root.active < 1 ? qsTrId("Off") : qsTrId("%lld active").replace("%lld", Theme.count(root.active))
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.tint
                leftPadding: 9
                rightPadding: 9
                topPadding: 4
                bottomPadding: 4
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)
                }
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                font.pixelSize: 20
                font.weight: Font.Bold
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "cardSubtitle"
                Layout.fillWidth: true
                Layout.minimumHeight: fontMetrics.lineSpacing * 2
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: root.colors.primaryLabel
                opacity: 0.6
                FontMetrics { id: fontMetrics; font.pixelSize: 13; font.weight: Font.DemiBold }
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        RowLayout {
            spacing: 6
            Text {
                objectName: "cardFooter"
                text: root.footer
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                color: root.tint
            }
            BlockerSymbol {
                objectName: "cardFooterSymbol"
                name: root.locked ? "lock.fill" : "arrow.forward"
                pointSize: 14
                weight: Font.Bold
                color: root.tint
            }
        }
    }
}
