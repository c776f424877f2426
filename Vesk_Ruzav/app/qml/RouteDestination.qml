import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.App

// One pushed screen of a tab's stack, built from its route: the route's screen, behind the parent gate
// when the route is gated, blurred while a card is shown, under the shell's title bar (with a back
// button) when the route has a title. The screen gets the stack's controller, so it can push further
// routes on the same stack; the back button and the screen's own dismiss remove it and what lies above.
Item {
    id: destination

    required property int index
    required property string kind
    required property string title
    required property bool titled
    required property bool gated
    required property string screen
    required property bool isActivate
    required property string scheduleId
    required property var device
    property var controller: null

    objectName: "route_" + kind

    MacCardEnvironment.systemDismiss: function() {
        if (destination.controller)
            destination.controller.dismissFrom(destination.index)
    }

    // What the route's screen is given besides the controller.
    function screenProperties() {
        const properties = { navigationController: destination.controller }
        if (kind === "howToActivate")
            properties.isActivate = destination.isActivate
        else if (kind === "sessionDetail")
            properties.scheduleId = destination.scheduleId
        else if (kind === "deviceDetails")
            properties.device = destination.device
        return properties
    }

    Component {
        id: screenComponent
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl(destination.screen + ".qml"), destination.screenProperties())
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
        id: blurredComponent
        MacCardBlur {
            Loader {
                anchors.fill: parent
                sourceComponent: destination.gated ? gatedComponent : screenComponent
            }
        }
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: destination.titled ? 14 : 0
        sourceComponent: destination.titled ? titledComponent : blurredComponent
    }

    Component {
        id: titledComponent
        MacScreenTitle {
            objectName: "routeTitle"
            title: qsTrId(destination.title)
            showsBack: true
            Loader {
                anchors.fill: parent
                sourceComponent: blurredComponent
            }
        }
    }
}
