import QtQuick
import VeskRuzav.UiKit

// The first-run steps, for now one: the application's name, a short welcome and "Get Started", which
// ends them (`finished`).
Rectangle {
    id: root
    objectName: "onboardingView"

    property string displayName: ""
    signal finished()

    readonly property var colors: Theme.palette(root)
    color: colors.appBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 520)
        spacing: 16

        Text {
            objectName: "onboardingTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.displayName
            font: Theme.appFont(34, Font.Bold)
            color: root.colors.primaryLabel
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Keep this Mac clean and focused: block distractions, filter the web and take mindful pauses.")
            font: Theme.appFont(15)
            color: root.colors.secondaryLabel
        }

        Item { width: 1; height: 24 }

        MainCTAButton {
            objectName: "getStartedButton"
            width: parent.width
            title: "Get Started"
            trailingIcon: "arrow.right"
            onAction: root.finished()
        }
    }
}
