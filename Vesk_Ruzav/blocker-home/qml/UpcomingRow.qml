import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// One row of "Upcoming schedules", 68 high: the kind's icon, the name (verbatim) with a lock when it is
// locked, the caption, and at the trailing end the start and "until" its end time. `session` is an
// upcomingSessionRow map; the caller decides what a click does.
Item {
    id: root

    property var session: ({})
    readonly property var colors: Theme.palette(root)
    readonly property bool isHovering: hover.hovered

    signal tapped()

    implicitHeight: 68
    height: 68

    Rectangle {
        objectName: "upcomingHover"
        anchors.fill: parent
        color: root.isHovering ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                         root.colors.primaryLabel.b, 0.05) : "transparent"
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 8

        AccentGradientFill {
            BlockerSymbol { name: root.session.symbol || ""; pointSize: 15; weight: Font.DemiBold; color: root.colors.accentGreen }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 5
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "upcomingName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.session.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: root.colors.primaryLabel
                }
                BlockerSymbol {
                    objectName: "upcomingLock"
                    visible: root.session.isLocked === true
                    name: "lock.fill"
                    pointSize: 12
                    weight: Font.DemiBold
                    color: root.colors.primaryLabel
                    opacity: 0.5
                }
            }
            SessionMeta {
                Layout.fillWidth: true
                apps: root.session.apps || 0
                sites: root.session.sites || 0
            }
        }
        Item { Layout.minimumWidth: 8; Layout.preferredWidth: 8 }
        ColumnLayout {
            spacing: 2
            AccentGradientFill {
                Layout.alignment: Qt.AlignTrailing
                Text {
                    objectName: "upcomingStart"
                    text: root.session.startText || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: root.colors.accentGreen
                }
            }
            Text {
                objectName: "upcomingUntil"
                Layout.alignment: Qt.AlignTrailing
                text: qsTrId("until %@").replace("%@", root.session.untilTime || "")
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.colors.primaryLabel
                opacity: 0.6
            }
        }
    }
}
