import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App
import VeskRuzav.Organisation

// The main interface: the sidebar on the leading side and the selected tab's navigation stack beside
// it. Each tab keeps its stack while another tab is shown; switching tabs builds the new tab's screens
// afresh from its stack. Its objects are the shared MainTabViewModel and SidebarViewModel.
//
//     MainTabView { anchors.fill: parent }
Item {
    id: root
    objectName: "mainTabView"

    readonly property var colors: Theme.palette(root)
    readonly property real sidebarWidth: 200

    Component.onCompleted: MainTabViewModel.appear()
    Component.onDestruction: MainTabViewModel.disappear()

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    MacCardBlur {
        id: sidebarColumn
        objectName: "sidebarColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: root.sidebarWidth

        MacSidebar {
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "columnDivider"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebarColumn.right
        width: 1
        color: root.colors.primaryLabel
        opacity: 0.08
    }

    Item {
        id: detailColumn
        objectName: "detailColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebarColumn.right
        anchors.leftMargin: 1
        anchors.right: parent.right
        clip: true

        // One stack, rebuilt whenever the selected tab changes.
        Repeater {
            model: [MainTabViewModel.selectedTab]

            TabStack {
                required property string modelData
                width: detailColumn.width
                height: detailColumn.height
                tab: modelData
            }
        }

        // The organisation sync's short messages ("Settings updated"), over the top of the tab.
        SyncToastOverlay {
            objectName: "syncToastSlot"
            anchors.fill: parent
        }
    }
}
