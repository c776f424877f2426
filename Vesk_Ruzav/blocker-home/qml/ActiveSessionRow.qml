import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.BlockerHome

// One row of what blocks now, 68 high: the kind's icon, the name (verbatim), the time left or "Always",
// a lock for what the user cannot stop, the caption and the compact progress bar. The caller decides
// what a click does.
//
//     ActiveSessionRow { width: parent.width; session: row; onTapped: model.open(row.id) }
Item {
    id: root

    property var session: ({})
    readonly property var colors: Theme.palette(root)
    readonly property bool isHovering: hover.hovered

    signal tapped()

    implicitHeight: 68
    height: 68

    Rectangle {
        anchors.fill: parent
        color: root.isHovering ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                         root.colors.primaryLabel.b, 0.05) : "transparent"
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 5

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AccentGradientFill {
                BlockerSymbol { name: root.session.symbol || ""; pointSize: 15; weight: Font.DemiBold; color: root.colors.accentGreen }
            }
            Text {
                objectName: "rowName"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: root.session.name || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: root.colors.primaryLabel
            }
            Item { Layout.preferredWidth: 8 }
            AccentGradientFill {
                Text {
                    objectName: "rowTime"
                    text: root.session.remaining === undefined ? qsTrId("Always") : root.session.remainingText
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: root.colors.accentGreen
                }
            }
            BlockerSymbol {
                objectName: "rowLock"
                visible: root.session.isLocked === true
                name: "lock.fill"
                pointSize: 12
                color: root.colors.primaryLabel
                opacity: 0.5
            }
        }
        SessionMeta {
            Layout.fillWidth: true
            apps: root.session.apps || 0
            sites: root.session.sites || 0
            allowed: root.session.allowed
        }
        SessionProgressBar {
            Layout.fillWidth: true
            progress: root.session.progress || 0
            compact: true
            playheadRise: 22
            dotSize: 11
            segments: 12
        }
    }
}
