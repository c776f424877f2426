import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// The clickable glass card with one of three fixed messages (cardType "screenTimeWarning",
// "analyticsWarning" or "timeLimit") and whatever its owner puts under it:
//
//     BlockerCard {
//         cardType: "timeLimit"
//         hasAction: true
//         onAction: ...
//         ColumnLayout { ... }   // optional content, 12 points under the header
//     }
//
// A click anywhere on the card runs the action; controls inside the content take their own clicks.
// Without an action the card is inert and shows no chevron.
Item {
    id: root

    property string cardType: "timeLimit"
    property bool hasAction: false
    default property alias content: contentSlot.data

    signal action()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property var kinds: ({
        "screenTimeWarning": {
            icon: "exclamationmark.triangle.fill",
            title: QT_TRID_NOOP("Accessibility Access Required"),
            message: QT_TRID_NOOP("Accessibility access has not been granted. App and website blocking features won't work without this permission")
        },
        "analyticsWarning": {
            icon: "exclamationmark.triangle.fill",
            title: QT_TRID_NOOP("Accessibility Access Required"),
            message: QT_TRID_NOOP("Accessibility access has not been granted. Analytics features won't work without this permission")
        },
        "timeLimit": {
            icon: "hourglass",
            title: QT_TRID_NOOP("Set Time Limit"),
            message: QT_TRID_NOOP("Block apps after usage limit")
        }
    })
    readonly property var kind: kinds[cardType] !== undefined ? kinds[cardType] : kinds["timeLimit"]

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 40

    GlassCard { anchors.fill: parent }

    // Under the content, so that its controls keep their clicks.
    MouseArea {
        objectName: "blockerCardArea"
        anchors.fill: parent
        enabled: root.hasAction
        cursorShape: root.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.action()
    }

    ColumnLayout {
        id: column
        x: 20; y: 20
        width: root.width - 40
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Rectangle {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                radius: 6
                color: "orange"
                LimitSymbol {
                    anchors.centerIn: parent
                    name: root.kind.icon
                    pointSize: 16
                    weight: Font.Bold
                    color: "white"
                }
            }
            ColumnLayout {
                Layout.leftMargin: 12
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "blockerCardTitle"
                    Layout.fillWidth: true
                    text: qsTrId(root.kind.title)
                    wrapMode: Text.WordWrap
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId(root.kind.message)
                    wrapMode: Text.WordWrap
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)
                }
            }
            LimitSymbol {
                objectName: "blockerCardChevron"
                visible: root.hasAction
                name: "chevron.forward"
                pointSize: 14
                weight: Font.Medium
                color: root.colors.secondaryLabel
            }
        }

        ColumnLayout {
            id: contentSlot
            Layout.fillWidth: true
            visible: children.length > 0
            spacing: 0
        }
    }
}
