import QtQuick
import VeskRuzav.UiKit

// Pads its content at the bottom, but only where the window keeps no bottom safe area of its own.
// This desktop's windows have none (`bottomSafeAreaInset` stays 0), so the padding applies; a host that
// knows an inset sets it and the padding goes.
Item {
    id: root

    property real padding: 0
    property real bottomSafeAreaInset: 0
    default property alias content: holder.data
    readonly property real appliedPadding: bottomSafeAreaInset > 0 ? 0 : padding
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + appliedPadding

    Item {
        id: holder
        anchors.fill: parent
        anchors.bottomMargin: root.appliedPadding
    }
}
