import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Managed

// Up to three item icons overlapping, then "+n" for the rest.
//
//     ManagedRuleEditorIconStack { items: rule.items; isWebsite: true; size: 28 }
Row {
    id: root

    // Texts, or {item, iconUrl} maps.
    property var items: []
    property bool isWebsite: true
    property real size: 28
    property var nameOf: null

    readonly property int shown: Math.min(3, items.length)

    spacing: -size * 0.3
    layoutDirection: Qt.LeftToRight

    Repeater {
        model: root.shown

        ManagedPickerIcon {
            required property int index
            readonly property var entry: root.items[index]
            item: typeof entry === "string" ? entry : entry.item
            title: root.nameOf !== null ? root.nameOf(item) : item
            iconUrl: typeof entry === "string" ? "" : entry.iconUrl
            isWebsite: root.isWebsite
            size: root.size
        }
    }
    Text {
        visible: root.items.length > 3
        leftPadding: root.size * 0.4
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + (root.items.length - 3)
        textFormat: Text.PlainText
        font: Theme.appFont(13, Font.DemiBold)
        color: Theme.palette(root).secondaryLabel
    }
}
