import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The foot of the sidebar on a Mac that a parent or an organisation manages: a card naming the manager
// and, on a child's Mac, the parent-mode controls. Shows nothing on a personal Mac.
//
//     ManagedDeviceSidebarNote { width: parent.width; viewModel: noteModel }
Column {
    id: root
    objectName: "managedDeviceSidebarNote"

    // The note's view model (ManagedDeviceSidebarNoteModel).
    property QtObject viewModel: null

    readonly property var colors: Theme.palette(root)
    readonly property string controls: viewModel ? viewModel.controls : "none"

    spacing: 6

    // The status card, padded 8 points below.
    Item {
        width: root.width
        height: statusCard.height + 8
        visible: root.viewModel !== null && root.viewModel.hasStatusCard

        Rectangle {
            id: statusCard
            objectName: "noteStatusCard"
            width: parent.width
            height: statusRow.implicitHeight + 2 * 9
            radius: 12
            color: root.colors.noteCardBackground

            Accessible.role: Accessible.StaticText
            Accessible.name: root.viewModel ? root.viewModel.helpText : ""

            HoverHandler { id: hover }

            // The help names an organisation as given: shown as plain text, never as markup.
            ToolTip {
                id: helpTip
                objectName: "noteHelpTip"
                text: root.viewModel ? root.viewModel.helpText : ""
                visible: hover.hovered && text !== ""
                delay: 500
                contentItem: Text {
                    text: helpTip.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: helpTip.font
                    color: helpTip.palette.toolTipText
                }
            }

            Row {
                id: statusRow
                x: 10
                y: 9
                width: parent.width - 20
                spacing: 7

                AccentGradientFill {
                    y: 1
                    width: 14
                    height: 14
                    SymbolImage {
                        anchors.fill: parent
                        name: Theme.availableSymbolName("checkmark.shield.fill", ["checkmark"])
                        pointSize: 12
                        weight: Font.DemiBold
                        color: root.colors.accentGreen
                    }
                }

                Column {
                    width: statusRow.width - 14 - statusRow.spacing
                    spacing: 2

                    AccentGradientFill {
                        width: parent.width
                        height: titleText.implicitHeight
                        Text {
                            id: titleText
                            objectName: "noteTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            // An organisation's name is shown exactly as given.
                            textFormat: Text.PlainText
                            text: !root.viewModel ? ""
                                  : root.viewModel.titleIsVerbatim ? root.viewModel.title : qsTrId(root.viewModel.title)
                            font: Theme.appFont(12, Font.DemiBold)
                            color: root.colors.accentGreen
                        }
                    }

                    Text {
                        objectName: "noteSubtitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        text: root.viewModel && root.viewModel.subtitle !== "" ? qsTrId(root.viewModel.subtitle) : ""
                        font: Theme.appFont(11)
                        color: root.colors.primaryLabel
                        opacity: 0.55
                    }
                }
            }
        }
    }

    // Parent mode runs: the time left and "Lock now".
    Column {
        objectName: "noteCountdown"
        width: root.width
        spacing: 6
        visible: root.controls === "countdown"

        AccentGradientFill {
            width: parent.width
            height: countdownText.implicitHeight
            Text {
                id: countdownText
                objectName: "noteCountdownText"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("Parent mode") + " · " + (root.viewModel ? root.viewModel.countdownText : "")
                font: Theme.appFont(12, Font.DemiBold)
                color: root.colors.accentGreen
            }
        }

        Text {
            objectName: "noteUnlockError"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            visible: text !== ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.viewModel ? root.viewModel.lastError : ""
            font: Theme.appFont(11)
            color: "#FF9500"
        }

        T.AbstractButton {
            id: lockNow
            objectName: "lockNowButton"
            anchors.left: parent.left
            implicitWidth: lockNowText.implicitWidth
            implicitHeight: lockNowText.implicitHeight
            focusPolicy: Qt.NoFocus
            Accessible.name: lockNowText.text
            onClicked: root.viewModel.lockNow()
            contentItem: Text {
                id: lockNowText
                text: qsTrId("Lock now")
                font: Theme.appFont(12, Font.DemiBold)
                color: root.colors.accentTeal
                opacity: lockNow.pressed ? 0.6 : 1
            }
        }
    }

    // A child's Mac without a running unlock: the button that opens the lock-PIN or the pairing sheet.
    T.AbstractButton {
        id: parentModeButton
        objectName: "parentModeButton"
        width: root.width
        height: 36
        visible: root.controls === "button"
        focusPolicy: Qt.NoFocus
        Accessible.name: buttonText.text
        onClicked: root.viewModel.openSheet()

        // The capsule answers the pointer.
        containmentMask: QtObject {
            function contains(point: point): bool {
                const r = parentModeButton.height / 2
                const x = Math.min(Math.max(point.x, r), parentModeButton.width - r)
                const dx = point.x - x
                const dy = point.y - r
                return dx * dx + dy * dy <= r * r
            }
        }

        background: TextButtonGlassEffect {}

        contentItem: Item {
            AccentGradientFill {
                anchors.centerIn: parent
                width: buttonRow.implicitWidth
                height: buttonRow.implicitHeight
                Row {
                    id: buttonRow
                    spacing: 6

                    // A closed padlock.
                    Item {
                        width: 11
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            x: 2; y: 0; width: 7; height: 9; radius: 3.5
                            color: "transparent"
                            border.width: 1.6
                            border.color: root.colors.accentGreen
                        }
                        Rectangle {
                            y: 5; width: 11; height: 9; radius: 2
                            color: root.colors.accentGreen
                        }
                    }

                    Text {
                        id: buttonText
                        objectName: "parentModeButtonText"
                        text: root.viewModel ? qsTrId(root.viewModel.buttonTitle) : ""
                        font: Theme.appFont(13, Font.DemiBold)
                        color: root.colors.accentGreen
                    }
                }
            }
        }
    }

    // What went wrong in the last parent mode stays under the button after it ended (an edit that never
    // reached the parent, say), until the next unlock.
    Text {
        objectName: "noteLockedError"
        width: root.width
        horizontalAlignment: Text.AlignLeft
        visible: root.controls === "button" && text !== ""
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.viewModel ? root.viewModel.lastError : ""
        font: Theme.appFont(11)
        color: "#FF9500"
    }

    // The sheet of the parent-mode button: the lock-PIN entry when signed in, else the pairing form.
    MacCardCover {
        id: sheet
        objectName: "noteSheet"
        isPresented: root.viewModel !== null && root.viewModel.showsSheet
        size: root.viewModel && root.viewModel.sheetKind === "pairing" ? Qt.size(420, 600) : Qt.size(360, 420)
        card: Component {
            AppLanguageModifier {
                Rectangle {
                    id: sheetCard
                    objectName: root.viewModel.sheetKind === "pairing" ? "pairingSheet" : "lockPinSheet"
                    color: Theme.palette(sheetCard).appBackground

                    Loader {
                        anchors.fill: parent
                        active: root.viewModel.sheetKind === "lockPin"
                        sourceComponent: lockPinSheet
                    }
                    Loader {
                        anchors.fill: parent
                        active: root.viewModel.sheetKind === "pairing"
                        sourceComponent: pairingSheet
                    }

                    MacCloseButton { objectName: "noteSheetClose" }
                }
            }
        }
        // Closed from the card (its close button, the backdrop or Escape): the view model follows, and
        // the card follows the view model again.
        onDismiss: {
            if (root.viewModel)
                root.viewModel.closeSheet()
            isPresented = Qt.binding(function () { return root.viewModel !== null && root.viewModel.showsSheet })
        }
    }

    Component {
        id: lockPinSheet

        Item {
            // The lock-PIN entry, given the title and subtitle; it reports a granted unlock with
            // `unlocked()`.
            Loader {
                id: entry
                objectName: "lockPinEntry"
                x: 24
                y: 44
                width: parent.width - 48
                height: parent.height - 88
                source: root.viewModel.lockPinEntrySource
                onLoaded: {
                    if ("title" in item)
                        item.title = sheetTitle.text
                    // The entry tells how long the last grant lasted, where it can.
                    if ("lengthSubtitle" in item)
                        item.subtitle = Qt.binding(function () { return entry.item ? entry.item.lengthSubtitle : "" })
                    else if ("subtitle" in item)
                        item.subtitle = sheetSubtitle.text
                }
            }
            Connections {
                target: entry.item
                ignoreUnknownSignals: true
                function onUnlocked() { root.viewModel.closeSheet() }
            }

            Column {
                x: 24
                y: 44
                width: parent.width - 48
                spacing: 8
                visible: entry.status !== Loader.Ready

                Text {
                    id: sheetTitle
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("Parent: enter the lock PIN")
                    font: Theme.appFont(17, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    id: sheetSubtitle
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("Unlocking lets you change this computer's settings for 15 minutes.")
                    font: Theme.appFont(13)
                    color: root.colors.secondaryLabel
                }
            }
        }
    }

    Component {
        id: pairingSheet

        Item {
            // The pairing form; it reports a paired and signed-in Mac with `signedIn()`.
            Loader {
                id: form
                objectName: "pairingForm"
                anchors.fill: parent
                anchors.margins: 24
                source: root.viewModel.pairingFormSource
            }
            Connections {
                target: form.item
                ignoreUnknownSignals: true
                function onSignedIn() { root.viewModel.closeSheet() }
            }
            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: form.status !== Loader.Ready
                text: qsTrId("Reconnect to parent")
                font: Theme.appFont(17, Font.Bold)
                color: root.colors.primaryLabel
            }
        }
    }
}
