import QtQuick
import VeskRuzav.Home as Home
import VeskRuzav.App

// The Home tab's screen. Its model comes from the environment the composition root installs; the
// screen's navigation goes to the shell: the selected tab and the home tab's stack.
Home.HomeView {
    id: screen
    objectName: "homeView"
    property string symbol: "house.fill"

    Connections {
        target: screen.viewModel
        function onSelectTab(tab) { MainTabViewModel.selectedTab = tab }
        function onPushRoute(caseName, payload) {
            if (screen.navigationController)
                screen.navigationController.push(caseName, payload)
        }
        function onPopToRoot() {
            if (screen.navigationController)
                screen.navigationController.popToRoot()
        }
    }
}
