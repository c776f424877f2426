import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App

// The root screen of a tab, blurred while a card is shown. Blocker, Analytics and Profile sit under the
// shell's title bar (no back button); the Blocker screen is behind the parent gate as a whole.
MacCardBlur {
    id: root

    required property string tab
    property var controller: null

    readonly property var screens: ({
        "home": "HomeView",
        "blocker": "BlockerHomeView",
        "habitTracker": "HabitTrackerView",
        "prayers": "qrc:/qt/qml/VeskRuzav/Prayer/PrayersView",
        "parentalControl": "ParentalControlView",
        "analytics": "AnalyticsView",
        "profile": "qrc:/qt/qml/VeskRuzav/Profile/ProfileView"
    })
    readonly property var titles: ({
        "blocker": qsTrId("Blocker"),
        "analytics": qsTrId("Analytics"),
        "profile": qsTrId("Profile")
    })

    objectName: "tabRoot_" + tab

    Component {
        id: screenComponent
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl(root.screens[root.tab] + ".qml"),
                                             { navigationController: root.controller })
        }
    }

    Component {
        id: gatedComponent
        ParentGate {
            Loader {
                anchors.fill: parent
                sourceComponent: screenComponent
            }
        }
    }

    Component {
        id: titledComponent
        MacScreenTitle {
            objectName: "tabTitle"
            title: root.titles[root.tab]
            Loader {
                anchors.fill: parent
                sourceComponent: root.tab === "blocker" ? gatedComponent : screenComponent
            }
        }
    }

    // Every tab's content starts the same distance below the window's top, so that the titles of the
    // tabs that draw their own (Home) sit at the height of the shell's.
    Loader {
        anchors.fill: parent
        anchors.topMargin: 14
        sourceComponent: root.titles[root.tab] !== undefined ? titledComponent : screenComponent
    }
}
