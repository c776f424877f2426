import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.BlockEditor

// The detail of one block session over a dark picture: a back button, and at the bottom the kind, the
// name and the live status, the targets, the actions (edit and stop or delete, or "Session Locked"), the
// progress bar, the times with a daily schedule's days, and the strict badge. The model decides and
// refuses; this screen only shows its answers.
//
//     ActiveSessionDetailView { scheduleId: route.scheduleId; editorCard: Component { ... } }
Item {
    id: root
    objectName: "activeSessionDetailScreen"

    property string scheduleId
    // Given by the shell's router; the screen leaves through the system dismiss.
    property QtObject navigationController: null
    property ActiveSessionDetailModel viewModel: ActiveSessionDetailModel {}
    // The block editor card for the session: made with `scheduleId` set to the session's id, shown in a
    // 640 by 660 card. None: the edit opens nothing.
    property Component editorCard: null
    // The parent's lock-PIN entry on a child's Mac, shown while the model asks for the parent.
    property Component parentUnlockCard: null
    // The screen always lies on its dark picture: its surfaces and alerts take the dark look.
    property string colorScheme: "dark"

    // Pressed on the back button, Ctrl+[, the confirmed stop and a tick without the session.
    function leave() {
        MacCardEnvironment.dismiss()
    }

    readonly property color white: "white"
    readonly property var colors: Theme.palette(root)
    readonly property color appRed: Qt.rgba(1, 0.27, 0.23, 1)
    readonly property ActiveSessionDetailModel session: viewModel

    clip: true

    Binding { target: root.viewModel; property: "scheduleId"; value: root.scheduleId }
    Binding { target: root.viewModel; property: "shown"; value: root.visible }
    Connections {
        target: root.viewModel
        function onDismissRequested() { root.leave() }
    }
    Shortcut {
        sequence: "Ctrl+["
        onActivated: root.leave()
    }

    // The capsule action buttons: a symbol and a title on glass.
    component CapsuleAction: T.AbstractButton {
        id: action
        property string symbol
        property color tint: root.white
        focusPolicy: Qt.NoFocus
        implicitWidth: label.implicitWidth + 28
        implicitHeight: label.implicitHeight + 16
        opacity: enabled ? (pressed ? 0.7 : 1) : 0.5
        background: GlassCapsule {}
        contentItem: Item {
            RowLayout {
                id: label
                anchors.centerIn: parent
                spacing: 6
                DetailSymbol { name: action.symbol; pointSize: 12; weight: Font.Bold; color: action.tint }
                Text {
                    text: action.text
                    textFormat: Text.PlainText
                    font: Theme.appFont(14, Font.DemiBold)
                    color: action.tint
                }
            }
        }
    }

    // The background: black under a dark green picture of our own, darkened at the top and bottom.
    Rectangle {
        anchors.fill: parent
        color: "black"
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#1f3b34" }
                GradientStop { position: 0.45; color: "#2f5a48" }
                GradientStop { position: 0.75; color: "#17302a" }
                GradientStop { position: 1; color: "#0b1512" }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            height: parent.height * 0.28
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height * 0.58
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.92) }
            }
        }
    }

    // Nothing but the background while the session is missing.
    Item {
        anchors.fill: parent
        visible: root.session.exists

        T.AbstractButton {
            id: back
            objectName: "sessionDetailBack"
            x: root.LayoutMirroring.enabled ? parent.width - width - 20 : 20
            y: 16
            width: 32
            height: 32
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTrId("Back")
            onClicked: root.leave()
            background: GlassCircle {}
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "chevron.left"
                    pointSize: 15
                    weight: Font.DemiBold
                    color: root.white
                }
            }
        }

        ColumnLayout {
            id: details
            objectName: "sessionDetails"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 28
            spacing: 14

            // Header: kind, name, status.
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                DetailSymbol {
                    objectName: "sessionKindSymbol"
                    name: root.session.headerSymbol
                    pointSize: 24
                    weight: Font.DemiBold
                    color: root.colors.accentGreen
                }
                Text {
                    objectName: "sessionName"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 40
                    text: root.session.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.appFont(34, Font.Bold)
                    color: root.white
                }
                Item { Layout.preferredWidth: 16 }
                Text {
                    objectName: "sessionStatus"
                    text: root.session.statusText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Theme.appFont(26, Font.Bold)
                    color: root.colors.accentTeal
                }
            }

            // Targets and actions.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Item {
                    objectName: "sessionTargets"
                    visible: root.session.showsTargets
                    implicitWidth: targets.implicitWidth + 28
                    implicitHeight: targets.implicitHeight + 16
                    GlassCapsule { anchors.fill: parent }
                    RowLayout {
                        id: targets
                        anchors.centerIn: parent
                        spacing: 6
                        Repeater {
                            model: root.session.targetIcons
                            delegate: Item {
                                required property var modelData
                                implicitWidth: 20
                                implicitHeight: 20
                                Accessible.name: modelData.name
                                Image {
                                    id: targetIcon
                                    objectName: "targetIcon_" + modelData.bundleId
                                    anchors.fill: parent
                                    visible: status === Image.Ready
                                    source: modelData.iconUrl
                                    sourceSize: Qt.size(40, 40)
                                    scale: 0.85
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    scale: 0.85
                                    // Also for an icon that cannot be drawn, not only for none.
                                    visible: targetIcon.status !== Image.Ready
                                    radius: 5
                                    color: Qt.rgba(1, 1, 1, 0.25)
                                    Text {
                                        anchors.centerIn: parent
                                        text: modelData.name.length > 0 ? modelData.name.charAt(0) : ""
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(11, Font.Bold)
                                        color: root.white
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "sessionTargetsSummary"
                            text: root.session.targetsSummary
                            textFormat: Text.PlainText
                            font: Theme.appFont(13, Font.DemiBold)
                            color: root.white
                        }
                    }
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

                // The actions: disabled on an organisation's Mac; on a child's Mac without a parent
                // unlock a click asks for the parent instead.
                Item {
                    objectName: "sessionActions"
                    implicitWidth: actions.implicitWidth
                    implicitHeight: actions.implicitHeight
                    enabled: !root.session.actionsDisabled

                    RowLayout {
                        id: actions
                        spacing: 8
                        enabled: !root.session.parentLocked
                        opacity: root.session.parentLocked ? 0.5 : 1
                        CapsuleAction {
                            objectName: "sessionLockedButton"
                            visible: root.session.isStrict
                            symbol: "lock.fill"
                            text: qsTrId("Session Locked")
                            onClicked: root.session.pressLocked()
                        }
                        CapsuleAction {
                            objectName: "sessionEditButton"
                            visible: !root.session.isStrict
                            symbol: "pencil"
                            text: qsTrId("Edit Session")
                            onClicked: root.session.edit()
                        }
                        CapsuleAction {
                            objectName: "sessionStopButton"
                            visible: !root.session.isStrict
                            symbol: root.session.stopSymbol
                            text: root.session.stopTitle
                            tint: root.appRed
                            onClicked: root.session.stop()
                        }
                    }
                    MouseArea {
                        objectName: "sessionParentGate"
                        anchors.fill: parent
                        visible: root.session.parentLocked
                        onClicked: root.session.askingParent = true
                    }
                }
            }

            SessionProgressBar {
                objectName: "sessionProgress"
                Layout.fillWidth: true
                progress: root.session.progress
                isDimmed: root.session.isDimmed
                compact: false
            }

            // Times, with a daily schedule's days between them.
            RowLayout {
                objectName: "sessionTimes"
                Layout.fillWidth: true
                visible: root.session.showsTimes
                spacing: 12
                Text {
                    objectName: "sessionStart"
                    text: root.session.startText
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.DemiBold)
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                Row {
                    objectName: "sessionDays"
                    visible: root.session.dayLetters.length > 0
                    spacing: 5
                    Repeater {
                        model: root.session.dayLetters
                        delegate: Text {
                            required property var modelData
                            text: modelData.letter
                            textFormat: Text.PlainText
                            font: Theme.appFont(11, modelData.selected ? Font.Bold : Font.Normal)
                            color: Qt.rgba(1, 1, 1, modelData.selected ? 0.95 : 0.35)
                        }
                    }
                }
                Item {
                    visible: root.session.dayLetters.length > 0
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }
                Text {
                    objectName: "sessionEnd"
                    text: root.session.endText
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.DemiBold)
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }

            // The strict badge.
            ColumnLayout {
                objectName: "strictModeBadge"
                visible: root.session.isStrict
                spacing: 2
                RowLayout {
                    spacing: 4
                    DetailSymbol { name: "lock.fill"; pointSize: 11; weight: Font.DemiBold; color: root.white }
                    Text {
                        text: qsTrId("Strict Mode")
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.white
                    }
                }
                Text {
                    text: qsTrId("Can't be stopped or edited")
                    font: Theme.appFont(11, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }
    }

    // An alert over the screen: a title, a message and its buttons ({key, text, role, action}).
    component DetailAlert: Item {
        id: alert
        property string title
        property string message
        property var buttons: []
        property bool shown: false
        anchors.fill: parent
        visible: shown
        z: 100
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.4)
            MouseArea { anchors.fill: parent }
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 320)
            height: alertColumn.implicitHeight + 40
            radius: 14
            color: root.colors.raisedBackground
            ColumnLayout {
                id: alertColumn
                anchors.fill: parent
                anchors.margins: 20
                spacing: 10
                Text {
                    objectName: "alertTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: alert.title
                    textFormat: Text.PlainText
                    font: Theme.appFont(15, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: alert.message
                    textFormat: Text.PlainText
                    font: Theme.appFont(13)
                    color: root.colors.secondaryLabel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: alert.buttons
                        delegate: T.AbstractButton {
                            id: alertButton
                            required property var modelData
                            objectName: "alertButton_" + modelData.key
                            Layout.fillWidth: true
                            implicitHeight: 30
                            onClicked: modelData.action()
                            background: Rectangle {
                                radius: 8
                                color: alertButton.modelData.role === "destructive" ? root.appRed : root.colors.cardBackground
                                opacity: alertButton.pressed ? 0.7 : 1
                            }
                            contentItem: Text {
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: alertButton.modelData.text
                                textFormat: Text.PlainText
                                font: Theme.appFont(13, Font.DemiBold)
                                color: alertButton.modelData.role === "destructive" ? "white" : root.colors.primaryLabel
                            }
                        }
                    }
                }
            }
        }
    }

    DetailAlert {
        objectName: "stopConfirmation"
        shown: root.session.showStopConfirmation
        title: root.session.stopTitle
        message: root.session.confirmationMessage
        buttons: [
            { key: "cancel", text: qsTrId("Cancel"), role: "cancel",
              action: function () { root.session.showStopConfirmation = false } },
            { key: "stop", text: root.session.stopTitle, role: "destructive",
              action: function () { root.session.confirmStop() } }
        ]
    }

    DetailAlert {
        objectName: "strictLockedAlert"
        shown: root.session.showStrictLockedAlert
        title: root.session.strictAlertTitle
        message: root.session.strictAlertMessage
        buttons: [
            { key: "ok", text: qsTrId("OK"), role: "cancel",
              action: function () { root.session.showStrictLockedAlert = false } }
        ]
    }

    MacCardCover {
        objectName: "sessionEditorCover"
        isPresented: root.session.showEdit && root.editorCard !== null
        interactiveDismiss: true
        size: Qt.size(640, 660)
        card: Component {
            Loader {
                sourceComponent: root.editorCard
                onLoaded: {
                    if (item && item.hasOwnProperty("scheduleId"))
                        item.scheduleId = root.scheduleId
                }
            }
        }
        onDismiss: root.session.showEdit = false
    }

    MacCardCover {
        objectName: "parentUnlockCover"
        isPresented: root.session.askingParent && root.parentUnlockCard !== null
        size: Qt.size(720, 560)
        card: root.parentUnlockCard
        onDismiss: root.session.askingParent = false
    }

    PinGateCover { gate: root.session.pinGate }
}
