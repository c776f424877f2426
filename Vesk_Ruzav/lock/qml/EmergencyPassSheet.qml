import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The emergency-pass card: what a pass does, and by the manager's decision the countdown of a running
// pass, the hold control that claims the weekly pass, or the used panel with the support-code entry.
// Dark on its backdrop whatever the appearance.
//
//     EmergencyPassSheet { manager: theManager }
Item {
    id: root

    property EmergencyPassManager manager: null
    readonly property alias model: sheetModel
    readonly property string colorScheme: "dark"
    readonly property color appGreen: Theme.appGreen
    readonly property color appRed: "#FF453A"

    readonly property int passState: manager !== null ? manager.state : EmergencyPassManager.Unavailable
    readonly property bool idle: passState === EmergencyPassManager.Idle
    // Asked at each change of the decision, not observed.
    readonly property bool anythingToPause: manager !== null && idle && manager.canClaim
                                            && manager.hasAnythingToPause()

    implicitWidth: 720
    implicitHeight: 560

    EmergencyPassSheetModel {
        id: sheetModel
        manager: root.manager
    }

    Rectangle {
        anchors.fill: parent
        color: "#101418"
        gradient: Gradient {
            GradientStop { position: 0; color: "#17322A" }
            GradientStop { position: 1; color: "#0B0E11" }
        }
    }

    component Panel: Rectangle {
        Layout.fillWidth: true
        radius: 26
        color: Qt.rgba(1, 1, 1, 0.08)
        border.color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 1
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: 60
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Taller content shows its bottom (the state area) first.
        onContentHeightChanged: contentY = Math.max(0, contentHeight - height)

        ColumnLayout {
            id: column
            x: 20
            width: scroller.width - 40
            spacing: 14

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 6
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 36; height: 36; radius: 18
                    color: "transparent"
                    border.color: "white"; border.width: 3
                    Text { anchors.centerIn: parent; text: "!"; font: Theme.appFont(20, Font.Black); color: "white" }
                }
                Text {
                    objectName: "passSheetTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Emergency Pass")
                    font: Theme.appFont(20, Font.Bold)
                    color: "white"
                }
            }

            Panel {
                objectName: "passRules"
                implicitHeight: rules.implicitHeight + 32
                ColumnLayout {
                    id: rules
                    x: 16; y: 16
                    width: parent.width - 32
                    spacing: 10
                    Repeater {
                        model: ["Blocking stops for one hour — apps, websites, limits and Strict Mode.",
                                "Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.",
                                "Any instant block ends for good, and today's scheduled blocks stop until tomorrow."]
                        RowLayout {
                            required property string modelData
                            Layout.fillWidth: true
                            spacing: 8
                            SymbolImage {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 2
                                name: "checkmark"; pointSize: 14; weight: Font.DemiBold; color: root.appGreen
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTrId(modelData)
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignLeft
                                font: Theme.appFont(14, Font.Medium)
                                color: "white"
                            }
                        }
                    }
                }
            }

            // Running pass.
            Panel {
                objectName: "passRunning"
                visible: root.passState === EmergencyPassManager.Active
                implicitHeight: running.implicitHeight + 36
                ColumnLayout {
                    id: running
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        objectName: "passCountdown"
                        Layout.alignment: Qt.AlignHCenter
                        text: root.manager !== null ? root.manager.timeText : ""
                        font.family: Theme.fontFamily; font.pixelSize: 42; font.bold: true
                        color: root.manager !== null && root.manager.endingSoon ? root.appRed : root.appGreen
                    }
                    Text {
                        objectName: "passRunningNote"
                        Layout.alignment: Qt.AlignHCenter
                        readonly property bool soon: root.manager !== null && root.manager.endingSoon
                        text: soon ? qsTrId("Blocking comes back in under a minute.")
                                   : qsTrId("Blocking is paused. It comes back automatically.")
                        font: Theme.appFont(13, soon ? Font.DemiBold : Font.Medium)
                        color: soon ? root.appRed : Qt.rgba(1, 1, 1, 0.75)
                    }
                }
            }

            // Hold area.
            ColumnLayout {
                objectName: "passHoldArea"
                visible: root.idle && root.manager.canClaim && root.anythingToPause
                Layout.fillWidth: true
                Layout.topMargin: 2
                spacing: 10
                HoldToConfirmButton {
                    objectName: "passHold"
                    Layout.fillWidth: true
                    hold: sheetModel.hold
                    title: "Hold to pause blocking for 1 hour"
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("This is your one pass this week.")
                    font: Theme.appFont(12, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }

            // Nothing to pause.
            Panel {
                objectName: "passNothingToPause"
                visible: root.idle && root.manager.canClaim && !root.anythingToPause
                implicitHeight: nothing.implicitHeight + 32
                Text {
                    id: nothing
                    x: 16; y: 16
                    width: parent.width - 32
                    text: qsTrId("Nothing is being blocked right now, so there is nothing to pause.")
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }

            // Used, with the support-code area.
            Panel {
                objectName: "passUsed"
                visible: root.idle && !root.manager.canClaim
                implicitHeight: used.implicitHeight + 32
                ColumnLayout {
                    id: used
                    x: 16; y: 16
                    width: parent.width - 32
                    spacing: 12

                    Text {
                        objectName: "passNextAvailable"
                        readonly property date at: root.manager !== null ? root.manager.claimAvailableAt : new Date(NaN)
                        visible: !isNaN(at.getTime())
                        Layout.fillWidth: true
                        text: qsTrId("Your weekly pass is used. The next one is available %1.")
                              .arg(at.toLocaleString(Qt.locale(), Locale.ShortFormat))
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.appFont(13, Font.Medium)
                        color: Qt.rgba(1, 1, 1, 0.75)
                    }

                    T.AbstractButton {
                        objectName: "passCodeLink"
                        visible: !sheetModel.showCodeEntry
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: linkText.implicitWidth
                        implicitHeight: linkText.implicitHeight
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            sheetModel.showCodeEntry = true
                            codeField.forceActiveFocus()
                        }
                        contentItem: Text {
                            id: linkText
                            text: qsTrId("Have a code from support?")
                            font: Theme.appFont(13, Font.DemiBold)
                            color: root.appGreen
                        }
                    }

                    ColumnLayout {
                        objectName: "passCodeEntry"
                        visible: sheetModel.showCodeEntry
                        Layout.fillWidth: true
                        spacing: 10

                        Basic.TextField {
                            id: codeField
                            objectName: "passCodeField"
                            Layout.fillWidth: true
                            text: sheetModel.code
                            placeholderText: qsTrId("Enter code")
                            placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
                            horizontalAlignment: Text.AlignHCenter
                            font: Theme.appFont(22, Font.Bold)
                            color: "white"
                            topPadding: 10; bottomPadding: 10
                            background: Rectangle { radius: height / 2; color: Qt.rgba(1, 1, 1, 0.12) }
                            onTextEdited: {
                                sheetModel.code = text
                                if (text !== sheetModel.code)
                                    text = sheetModel.code
                            }
                        }
                        Text {
                            objectName: "passCodeError"
                            visible: sheetModel.errorText !== ""
                            Layout.alignment: Qt.AlignHCenter
                            text: sheetModel.errorText === "" ? "" : qsTrId(sheetModel.errorText)
                            font: Theme.appFont(12, Font.DemiBold)
                            color: root.appRed
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("Contact the support team to get your emergency code")
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            font: Theme.appFont(12, Font.Medium)
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                        T.AbstractButton {
                            objectName: "passUseCode"
                            Layout.fillWidth: true
                            enabled: sheetModel.canSubmit
                            focusPolicy: Qt.NoFocus
                            opacity: enabled ? 1 : 0.5
                            implicitHeight: useText.implicitHeight + 24
                            onClicked: sheetModel.submit()
                            background: Rectangle { radius: height / 2; color: "white" }
                            contentItem: Text {
                                id: useText
                                text: qsTrId("Use code")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: Theme.appFont(15, Font.Bold)
                                color: "black"
                            }
                        }
                    }
                }
            }
        }
    }

    MacCloseButton { objectName: "passClose" }
}
