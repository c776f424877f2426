import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Home

// The full-window walkthrough for switching the DNS filter on (`isActivate`) or off: the header with
// its back button, three numbered steps with their pictures, and "Turn On" (or "Turn Off") at the foot,
// which has the filter switched. The back button (and Ctrl+[) runs `back` when given, else dismisses the page.
//
//     HomeHowToActivateView { isActivate: true; back: function() { onboarding.previous() } }
Item {
    id: root

    property bool isActivate: true
    // A function run by the back button instead of the system dismiss.
    property var back: null
    readonly property alias model: tutorial

    // The navigation stack reads these.
    readonly property bool hidesSystemBackButton: true
    readonly property string navigationTitle: ""

    readonly property var colors: Theme.palette(root)
    readonly property real maximumWidth: 650

    function goBack() {
        if (typeof back === "function")
            back()
        else
            MacCardEnvironment.dismiss()
    }

    HomeHowToActivateModel {
        id: tutorial
        isActivate: root.isActivate
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Flickable {
        id: scroller
        objectName: "tutorialScroll"
        anchors.fill: parent
        topMargin: header.height
        contentWidth: width
        contentHeight: stepList.implicitHeight + 8 + 100
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: stepList
            objectName: "tutorialSteps"
            y: 8
            width: Math.min(root.maximumWidth, scroller.width - 32)
            x: (scroller.width - width) / 2
            spacing: 14

            Repeater {
                model: tutorial.steps

                RowLayout {
                    id: stepRow
                    required property var modelData
                    objectName: "tutorialStep" + modelData.id
                    Layout.fillWidth: true
                    Layout.bottomMargin: 4
                    spacing: 10

                    ColumnLayout {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillHeight: true
                        Layout.preferredWidth: 40
                        spacing: 0

                        Item {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            GlassCircle {
                                anchors.fill: parent
                                visible: Theme.glassSurfaces
                            }
                            GlassCircleBackground {
                                anchors.fill: parent
                                visible: !Theme.glassSurfaces
                            }
                            Text {
                                anchors.centerIn: parent
                                text: stepRow.modelData.number
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: root.colors.primaryLabel
                            }
                        }
                        Rectangle {
                            objectName: "connector" + stepRow.modelData.id
                            visible: stepRow.modelData.hasConnector
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                           root.colors.primaryLabel.b, 0.12)
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        implicitHeight: card.implicitHeight + 32

                        Surface {
                            anchors.fill: parent
                            visible: Theme.glassSurfaces
                            shape: Surface.RoundedRectangle
                            radius: 22
                            glass: true
                            glassInteractive: true
                        }
                        GlassRoundedRectangleBackground {
                            anchors.fill: parent
                            visible: !Theme.glassSurfaces
                            radius: 22
                        }

                        ColumnLayout {
                            id: card
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 16
                            spacing: 2

                            Text {
                                objectName: "stepTitle" + stepRow.modelData.id
                                Layout.fillWidth: true
                                text: stepRow.modelData.takesName ? qsTrId(stepRow.modelData.title).arg(tutorial.appName)
                                                                  : qsTrId(stepRow.modelData.title)
                                textFormat: Text.PlainText
                                font: Theme.appFont(18, Font.Bold)
                                color: root.colors.primaryLabel
                                wrapMode: Text.Wrap
                            }
                            DnsStepPicture {
                                objectName: "stepPicture" + stepRow.modelData.id
                                Layout.fillWidth: true
                                Layout.topMargin: 8
                                Layout.preferredHeight: width * designHeight / designWidth
                                name: stepRow.modelData.image
                                appName: tutorial.appName
                                switchingOn: root.isActivate
                            }
                        }
                    }
                }
            }
        }
    }

    // The header, over the top of the scrolling steps.
    Rectangle {
        id: header
        objectName: "tutorialHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: headerColumn.implicitHeight + 8 + 12
        color: root.colors.appBackground

        ColumnLayout {
            id: headerColumn
            y: 8
            width: Math.min(root.maximumWidth, parent.width - 32)
            x: (parent.width - width) / 2
            spacing: 6

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 40

                Text {
                    objectName: "tutorialTitle"
                    anchors.fill: parent
                    anchors.leftMargin: 48
                    anchors.rightMargin: 48
                    text: qsTrId(tutorial.title)
                    textFormat: Text.PlainText
                    font: Theme.appFont(28, Font.Bold)
                    color: root.colors.primaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                T.AbstractButton {
                    id: backButton
                    objectName: "tutorialBack"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTrId("Back")
                    containmentMask: QtObject {
                        function contains(point: point): bool {
                            const dx = point.x - 20
                            const dy = point.y - 20
                            return dx * dx + dy * dy <= 400
                        }
                    }
                    onClicked: root.goBack()
                    background: GlassCircle {}
                    contentItem: Item {
                        SymbolImage {
                            anchors.centerIn: parent
                            name: "chevron.left"
                            pointSize: 15
                            weight: Font.DemiBold
                            color: root.colors.primaryLabel
                        }
                    }
                }
            }

            Text {
                objectName: "tutorialSubtitle"
                Layout.fillWidth: true
                text: qsTrId(tutorial.subtitle).arg(tutorial.appName)
                textFormat: Text.PlainText
                font: Theme.appFont(15, Font.Medium)
                color: root.colors.primaryLabel
                opacity: 0.6
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

    // The foot: "Turn On" or "Turn Off" over a fade of the page's colour.
    Item {
        id: bottomBar
        objectName: "tutorialBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: padded.implicitHeight + 24

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop {
                    position: 1
                    color: Qt.rgba(root.colors.appBackground.r, root.colors.appBackground.g,
                                   root.colors.appBackground.b, 0.9)
                }
            }
        }

        BottomPaddingWhenNoSafeArea {
            id: padded
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            padding: 16

            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                // Why the last switch was refused (a lock, no service), until the next one; on a plate
                // of the page's colour so that it reads over the steps behind.
                Rectangle {
                    Layout.fillWidth: true
                    visible: tutorial.switchFailure !== ""
                    implicitHeight: failureText.implicitHeight + 16
                    radius: 12
                    color: root.colors.appBackground
                    Text {
                        id: failureText
                        objectName: "switchFailure"
                        anchors.fill: parent
                        anchors.margins: 8
                        visible: tutorial.switchFailure !== ""
                        text: tutorial.switchFailure === "" ? "" : qsTrId(tutorial.switchFailure)
                        textFormat: Text.PlainText
                        font: Theme.appFont(14, Font.Medium)
                        color: "#FF3B30"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                    }
                }
                MainCTAButton {
                    objectName: "openSettings"
                    Layout.fillWidth: true
                    title: root.isActivate ? "Turn On" : "Turn Off"
                    isEnabled: true
                    backgroundColor: Theme.appGreen
                    foregroundColor: "white"
                    padding: 0
                    onAction: tutorial.openSettings()
                }
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+["
        enabled: root.visible
        onActivated: root.goBack()
    }
}
