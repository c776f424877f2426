import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The add-child guide, shown in a card before the add-child web page: three steps that get a 6-digit
// pairing code on the child's device, and "I have got the code", which asks to continue on every press
// (the screen then closes the card and opens the page). The sheet itself changes nothing.
Rectangle {
    id: root

    signal continueRequested()

    readonly property var colors: Theme.palette(root)
    readonly property var steps: [
        { icon: "square.and.arrow.down", title: "Install Vesk Redav", subtitle: "Get the app on your child's device." },
        { icon: "face.smiling", title: "Select the child device option", subtitle: "Pick it when the app first opens." },
        { icon: "key", title: "Add a name and parent PIN", subtitle: "Then tap Get a code." }
    ]

    objectName: "addChildGuideSheet"
    color: colors.appBackground
    implicitWidth: 520
    implicitHeight: 470

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 56
        spacing: 20

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "addChildGuideTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("Set up your child's device")
                font: Theme.appFont(20, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("Do these steps on their device to get a 6-digit code.")
                font: Theme.appFont(14, Font.Medium)
                color: root.colors.secondaryLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: root.steps
                delegate: GlassCardTint {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "addChildGuideStep" + index
                    Layout.fillWidth: true
                    implicitHeight: stepRow.implicitHeight + 28
                    color: Theme.colors(dark).cardTint
                    radius: 20
                    strokeColor: "transparent"

                    RowLayout {
                        id: stepRow
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 12
                        Rectangle {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            radius: 18
                            color: Qt.rgba(Theme.appGreen.r, Theme.appGreen.g, Theme.appGreen.b, 0.15)
                            ParentalSymbol {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                name: card.modelData.icon
                                pointSize: 17
                                weight: Font.DemiBold
                                color: Theme.appGreen
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                objectName: "addChildGuideStepTitle"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.WordWrap
                                text: qsTrId(card.modelData.title)
                                font: Theme.appFont(16, Font.DemiBold)
                                color: root.colors.primaryLabel
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.WordWrap
                                text: qsTrId(card.modelData.subtitle)
                                font: Theme.appFont(14, Font.Medium)
                                color: root.colors.secondaryLabel
                            }
                        }
                    }
                }
            }
        }

        MainCTAButton {
            objectName: "addChildGuideContinue"
            Layout.fillWidth: true
            title: "I have got the code"
            isEnabled: true
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            padding: 0
            onAction: root.continueRequested()
        }
    }
}
