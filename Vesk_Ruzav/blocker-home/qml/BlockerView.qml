import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor
import VeskRuzav.BlockerHome

// The time-limits screen: the warning card while the accessibility permission is found missing, the
// time-limit card with the user's limits and the organisation's (read-only) under them, the setup sheet
// for a new or an existing limit, the delete and "Limit Locked" alerts and the permission primer.
//
//     BlockerView {
//         sitePickerCard: ...    // handed to the setup sheet (see TimeLimitSetupSheet)
//     }
//
// The shell shows it for the time-limits route inside the parent gate. It tells its view model when it
// comes on screen and when it goes away (the primer's timer and the policy subscription end then).
Rectangle {
    id: root

    property TimeLimitsModel viewModel: TimeLimitsModel {}
    property Component sitePickerCard: null
    // The PIN pad of the writer's gate, when the screen has one to show (PinGateCover { gate: ... }).
    default property alias overlays: overlaySlot.data

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property color green: EditorControls.appGreen
    readonly property color red: Qt.rgba(1, 0.27, 0.23, 1)

    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    color: colors.appBackground

    Component.onCompleted: viewModel.appeared()
    Component.onDestruction: viewModel.disappeared()

    Connections {
        target: root.viewModel
        function onSetupChanged() {
            if (root.viewModel.setup !== null)
                setupCover.isPresented = true
        }
    }

    Flickable {
        id: scroll
        objectName: "timeLimitsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 16

            BlockerCard {
                objectName: "permissionWarningCard"
                Layout.fillWidth: true
                visible: root.viewModel.showDeniedCard
                cardType: "screenTimeWarning"
                hasAction: true
                onAction: root.viewModel.showPrimer = true
            }

            BlockerCard {
                objectName: "timeLimitCard"
                Layout.fillWidth: true
                cardType: "timeLimit"
                hasAction: true
                onAction: root.viewModel.cardTapped()

                ColumnLayout {
                    objectName: "limitRows"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: root.viewModel.limits.length > 0
                    spacing: 0
                    Repeater {
                        model: root.viewModel.limits
                        delegate: ColumnLayout {
                            id: limitEntry
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            AppLimitRow {
                                objectName: "limitRow_" + limitEntry.modelData.id
                                Layout.fillWidth: true
                                limit: limitEntry.modelData
                                onTapped: root.viewModel.rowTapped(limit.id)
                                onDeleteTapped: root.viewModel.rowDeleteTapped(limit.id)
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.topMargin: 8
                                implicitHeight: 1
                                visible: limitEntry.index < root.viewModel.limits.length - 1
                                color: root.faded(0.1)
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "orgLimits"
                    Layout.fillWidth: true
                    visible: root.viewModel.orgLimits.length > 0
                    spacing: 0
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        implicitHeight: 1
                        color: root.faded(0.1)
                    }
                    RowLayout {
                        Layout.topMargin: 12
                        spacing: 6
                        EditorSymbol { name: "checkmark.shield.fill"; pointSize: 14; weight: Font.Medium; color: root.primary }
                        Text {
                            text: qsTrId("Set by your organisation")
                            font: Theme.appFont(14, Font.Medium)
                            color: root.primary
                        }
                    }
                    Repeater {
                        model: root.viewModel.orgLimits
                        delegate: RowLayout {
                            id: orgRow
                            required property var modelData
                            objectName: "orgLimit_" + modelData.id
                            Layout.fillWidth: true
                            Layout.topMargin: 12
                            spacing: 8
                            ColumnLayout {
                                spacing: 4
                                RowLayout {
                                    spacing: 6
                                    Image {
                                        Layout.preferredWidth: 18
                                        Layout.preferredHeight: 18
                                        source: orgRow.modelData.icon
                                        visible: source != ""
                                        sourceSize: Qt.size(36, 36)
                                    }
                                    Text {
                                        text: orgRow.modelData.name
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(14, Font.DemiBold)
                                        color: root.primary
                                    }
                                    Text {
                                        text: qsTrId("(%@ limit)").replace("%@", orgRow.modelData.limitText)
                                        textFormat: Text.PlainText
                                        font: Theme.appFont(12)
                                        color: root.faded(0.8)
                                    }
                                }
                                RowLayout {
                                    spacing: 4
                                    Rectangle {
                                        Layout.preferredWidth: 6
                                        Layout.preferredHeight: 6
                                        radius: 3
                                        color: orgRow.modelData.blocked ? root.red : root.green
                                    }
                                    Text {
                                        text: orgRow.modelData.blocked ? qsTrId("Blocked") : qsTrId("Monitoring")
                                        font: Theme.appFont(12, Font.DemiBold)
                                        color: root.colors.secondaryLabel
                                    }
                                }
                            }
                            Item { Layout.fillWidth: true }
                            EditorSymbol { name: "lock.fill"; pointSize: 12; color: root.colors.secondaryLabel }
                        }
                    }
                }
            }
        }
    }

    // The setup sheet of the limit the view model opened.
    MacCardCover {
        id: setupCover
        objectName: "setupCover"
        size: Qt.size(640, 660)
        interactiveDismiss: true
        onIsPresentedChanged: if (!isPresented) root.viewModel.closeSetup()
        card: Component {
            TimeLimitSetupSheet {
                viewModel: root.viewModel.setup
                // A caller's own site picker replaces the sheet's.
                Component.onCompleted: if (root.sitePickerCard !== null) sitePickerCard = root.sitePickerCard
            }
        }
    }

    // The permission primer: only its button closes it.
    Rectangle {
        objectName: "permissionPrimer"
        anchors.fill: parent
        visible: root.viewModel.showPrimer
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.min(parent.width, 520)
            height: 300
            radius: 16
            color: root.colors.cardBackground
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 32
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72
                    radius: 36
                    color: Qt.rgba(1, 0.65, 0, 0.15)
                    LimitSymbol {
                        anchors.centerIn: parent
                        name: "exclamationmark.triangle.fill"
                        pointSize: 36
                        color: "orange"
                        markColor: "white"
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("Accessibility Access Required")
                    font: Theme.appFont(20, Font.Bold)
                    color: root.primary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("Accessibility access has not been granted. App and website blocking features won't work without this permission")
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.faded(0.6)
                }
                Item { Layout.fillHeight: true }
                MainCTAButton {
                    objectName: "primerContinue"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 16
                    title: "Continue"
                    backgroundColor: root.green
                    foregroundColor: "white"
                    onAction: root.viewModel.continuePrimer()
                }
            }
        }
    }

    // "Delete Time Limit" and "Limit Locked".
    Rectangle {
        objectName: "alertScrim"
        anchors.fill: parent
        visible: root.viewModel.showDeleteAlert || root.viewModel.showStrictAlert
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        LimitAlert {
            objectName: "deleteAlert"
            anchors.centerIn: parent
            visible: root.viewModel.showDeleteAlert
            title: qsTrId("Delete Time Limit")
            message: qsTrId("Are you sure you want to delete this time limit?")
            buttons: [{ label: qsTrId("Cancel"), role: "cancel" }, { label: qsTrId("Delete"), role: "destructive" }]
            onChosen: (role) => role === "destructive" ? root.viewModel.confirmDelete() : root.viewModel.cancelDelete()
        }
        LimitAlert {
            objectName: "strictAlert"
            anchors.centerIn: parent
            visible: root.viewModel.showStrictAlert && !root.viewModel.showDeleteAlert
            title: qsTrId("Limit Locked")
            message: qsTrId("This limit is in Strict Mode and can't be edited or deleted.")
            buttons: [{ label: qsTrId("OK"), role: "cancel" }]
            onChosen: root.viewModel.showStrictAlert = false
        }
    }

    Item {
        id: overlaySlot
        anchors.fill: parent
    }
}
