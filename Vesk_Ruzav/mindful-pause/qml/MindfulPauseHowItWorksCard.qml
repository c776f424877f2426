import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The three steps of the mindful pause, with "Got it" to put the card away.
ColumnLayout {
    id: root
    objectName: "howItWorksCard"
    signal gotIt()
    readonly property var colors: Theme.palette(root)
    readonly property var steps: [
        { id: 1, icon: "hand.tap.fill", title: "You reach for a distracting app",
          detail: "Instagram, TikTok, YouTube — whichever ones you choose to guard." },
        { id: 2, icon: "wind", title: "Vesk Redav steps in first",
          detail: "The app waits while you take one slow, deliberate breath." },
        { id: 3, icon: "checkmark.circle.fill", title: "Then you decide",
          detail: "Continue if you meant to. Back out if it was only habit — and we count the time you kept." }
    ]
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 12
        Text {
            text: qsTrId("How it works")
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
        }
        Item { Layout.fillWidth: true }
        T.AbstractButton {
            objectName: "howItWorksGotIt"
            focusPolicy: Qt.NoFocus
            implicitWidth: gotItLabel.implicitWidth
            implicitHeight: gotItLabel.implicitHeight
            onClicked: root.gotIt()
            contentItem: Text {
                id: gotItLabel
                text: qsTrId("Got it")
                font: Theme.appFont(13, Font.DemiBold)
                color: root.colors.accentGreen
            }
        }
    }

    GlassCard {
        Layout.fillWidth: true
        implicitHeight: stepsColumn.implicitHeight + 8
        ColumnLayout {
            id: stepsColumn
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            spacing: 0
            Repeater {
                model: root.steps
                Item {
                    id: step
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: stepRow.implicitHeight + 32
                    RowLayout {
                        id: stepRow
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 32
                            implicitHeight: 32
                            radius: 16
                            color: Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.1)
                            MindfulSymbol {
                                anchors.centerIn: parent
                                name: step.modelData.icon
                                pointSize: 15
                                weight: Font.DemiBold
                                color: root.colors.accentGreen
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 3
                            Text {
                                Layout.fillWidth: true
                                text: qsTrId(step.modelData.title)
                                wrapMode: Text.Wrap
                                font: Theme.appFont(16, Font.Bold)
                                color: root.colors.primaryLabel
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTrId(step.modelData.detail)
                                wrapMode: Text.Wrap
                                font: Theme.appFont(13, Font.Medium)
                                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                            }
                        }
                    }
                    Rectangle {
                        objectName: "stepDivider"
                        visible: step.modelData.id !== root.steps.length
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 64
                        height: 1
                        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.12)
                    }
                }
            }
        }
    }
}
