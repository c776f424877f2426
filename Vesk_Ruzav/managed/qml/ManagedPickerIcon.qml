import QtQuick
import VeskRuzav.Websites
import VeskRuzav.Managed

// The icon of one item of a rule: a website's favicon tile, or an app's icon with the initial of the
// name the caller shows for it.
//
//     ManagedPickerIcon { item: "com.example.chat"; name: "Chat"; isWebsite: false; size: 30 }
Item {
    id: root

    property string item
    property string name
    property bool isWebsite: true
    property real size: 30

    implicitWidth: size
    implicitHeight: size

    SiteFavicon {
        visible: root.isWebsite
        anchors.fill: parent
        domain: root.isWebsite ? root.item : ""
        size: root.size
    }
    AppIcon {
        visible: !root.isWebsite
        anchors.fill: parent
        bundleId: root.isWebsite ? "" : root.item
        name: root.name
        size: root.size
    }
}
