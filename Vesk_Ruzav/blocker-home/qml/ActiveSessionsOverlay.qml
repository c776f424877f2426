import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The panel of what blocks now that floats over the bottom of the home screen: nothing while nothing
// blocks, else a folded capsule (the first row's icon, the count and its time left) or the card of rows
// (68 each, three shown, scrolling from four on) with its fold handle. `model` is an
// ActiveSessionsOverlayModel; the host reads `implicitHeight` to leave room under its content.
Item {
    id: root

    property var model: null
    property bool reduceMotion: false
    readonly property var colors: Theme.palette(root)
    readonly property var rows: model ? model.rows : []
    readonly property bool collapsed: model ? model.collapsed : false
    readonly property var first: rows.length > 0 ? rows[0] : null
    readonly property real cardHeight: 68 * Math.min(3, rows.length)

    implicitHeight: rows.length === 0 ? 0 : (collapsed ? capsule.height + 16 : cardHeight + 26)

    Item {
        id: capsule
        objectName: "overlayCapsule"
        visible: root.rows.length > 0 && root.collapsed
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 200 : 350; easing.type: Easing.InOutQuad } }
        width: capsuleRow.implicitWidth + 28
        height: capsuleRow.implicitHeight + 16
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16

        GlassCapsule { anchors.fill: parent }
        HoverHandler { id: capsuleHover }
        ToolTip.visible: capsuleHover.hovered
        ToolTip.text: qsTrId("Active Sessions")
        ToolTip.delay: 500

        AccentGradientFill {
            anchors.centerIn: parent
            RowLayout {
                id: capsuleRow
                spacing: 7
                BlockerSymbol { name: root.first ? root.first.symbol : ""; pointSize: 13; weight: Font.DemiBold; color: root.colors.accentGreen }
                Text {
                    objectName: "capsuleCount"
                    text: String(root.rows.length)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: root.colors.accentGreen
                }
                Text {
                    objectName: "capsuleTime"
                    visible: root.first !== null && root.first.remaining !== undefined
                    text: visible ? "\u00B7 " + root.first.remainingText : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: root.colors.accentGreen
                }
                SymbolImage { name: "chevron.up"; pointSize: 12; weight: Font.Bold; color: root.colors.accentGreen; opacity: 0.7 }
            }
        }
        TapHandler { onTapped: root.model.collapsed = false }
    }

    Item {
        id: card
        objectName: "overlayCard"
        visible: root.rows.length > 0 && !root.collapsed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 26
        height: root.cardHeight

        BloomCard {
            anchors.fill: parent
            tint: root.dark ? "cyan" : root.colors.cardTint
            edge: BloomEdge.Bottom
            intensity: root.dark ? 1 : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: 26
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        ListView {
            id: list
            objectName: "overlayList"
            anchors.fill: parent
            clip: true
            // Drawn symbols ignore item clipping in the software renderer; a layer clips them to the card.
            layer.enabled: true
            interactive: root.rows.length > 3
            boundsBehavior: Flickable.StopAtBounds
            model: root.rows
            delegate: ActiveSessionRow {
                objectName: "overlayRow_" + modelData.id
                width: list.width
                session: modelData
                onTapped: root.model.open(modelData.id)
            }
        }

        Item {
            id: handle
            objectName: "overlayFold"
            width: 28
            height: 28
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            // Centred on the card's bottom edge, 22 further down.
            anchors.bottomMargin: -(height / 2 + 22)
            HoverHandler { id: handleHover }
            ToolTip.visible: handleHover.hovered
            ToolTip.text: qsTrId("Active Sessions")
            ToolTip.delay: 500
            TapHandler { onTapped: root.model.collapsed = true }
            SymbolImage {
                anchors.centerIn: parent
                name: "chevron.down"
                pointSize: 14
                weight: Font.Bold
                color: root.colors.primaryLabel
                opacity: handleHover.hovered ? 0.95 : 0.6
            }
        }
    }

    readonly property bool dark: Theme.isDarkAt(root)
}
