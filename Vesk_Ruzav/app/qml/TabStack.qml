import QtQuick
import VeskRuzav.App

// One tab's navigation stack: the tab's root screen, and above it a screen for every route of the tab's
// controller; only the top one is shown. Screens of routes that stay when the stack changes are kept.
Item {
    id: stack

    required property string tab
    readonly property var controller: MainTabViewModel.navigationControllerFor(tab)

    objectName: "tabStack_" + tab

    TabRootView {
        anchors.fill: parent
        tab: stack.tab
        controller: stack.controller
        visible: stack.controller.depth === 0
    }

    Repeater {
        model: stack.controller

        RouteDestination {
            width: stack.width
            height: stack.height
            controller: stack.controller
            visible: index === stack.controller.depth - 1
        }
    }
}
