import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The daily screen time and age questions; "Continue", possible once both are answered, reports both
// answers once as case names ("underThree" …, "under25" …).
Rectangle {
    id: root
    objectName: "screenTimeAndAgeView"

    signal completed(string screenTime, string ageGroup)

    readonly property ScreenTimeQuestionsModel model: questions

    color: Theme.palette(root).appBackground

    ScreenTimeQuestionsModel {
        id: questions
        onCompleted: (screenTime, ageGroup) => root.completed(screenTime, ageGroup)
    }

    Component.onCompleted: questions.appear()

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(650, parent.width)
        height: parent.height
        spacing: 32

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16; Layout.topMargin: 24 }

        ChoiceSection {
            objectName: "rangeQuestion"
            Layout.fillWidth: true
            title: "What is your daily average Screen Time?"
            subtitle: "On your computer only. Your best guess is ok."
            options: questions.rangeOptions
            selection: questions.selectedRange
            onChosen: raw => questions.selectedRange = raw
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        ChoiceSection {
            objectName: "ageQuestion"
            Layout.fillWidth: true
            title: "How old are you?"
            subtitle: "So we can suggest the best setup for you."
            options: questions.ageOptions
            selection: questions.selectedAge
            onChosen: raw => questions.selectedAge = raw
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        MainCTAButton {
            objectName: "questionsContinue"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            padding: 20
            title: "Continue"
            isEnabled: questions.canContinue
            onAction: questions.submit()
        }
    }
}
