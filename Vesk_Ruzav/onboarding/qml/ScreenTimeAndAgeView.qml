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
        id: stack
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(650, parent.width)
        height: parent.height
        // 32 apart where the window has the room; closer (down to 8) where it has not, so that
        // "Continue" stays on screen (the top padding, the three spacers' 16 and the bottom 16 stay).
        readonly property real contentHeight: rangeQuestion.implicitHeight + ageQuestion.implicitHeight
                                              + continueButton.implicitHeight + 24 + 3 * 16 + 16
        spacing: Math.max(8, Math.min(32, (height - contentHeight) / 5))

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16; Layout.topMargin: 24 }

        ChoiceSection {
            id: rangeQuestion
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
            id: ageQuestion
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
            id: continueButton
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
