import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor as BlockEditor
import VeskRuzav.BlockerHome

// The Blocker tab: the warning card while the accessibility permission is missing, the three section
// cards, "Active now" and "Upcoming schedules", with the block editor, the time-limit sheet, the
// organisation sheet and the two alerts over them. The view model decides every tap; a session's detail
// leaves through its openSessionDetail signal, which the shell routes.
Rectangle {
    id: root

    property BlockerHomeModel viewModel: BlockerHomeModel {}
    // The block editor card for a new block of `kind` (the default is the block editor sheet).
    property Component editorCard: Component {
        BlockEditor.BlockEditorSheet { kind: root.viewModel.editorKind }
    }
    // Overlays the shell adds (the limit writer's PIN pad).
    default property alias overlays: overlaySlot.data

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property var tints: ({ apps: "#5856d6", websites: "#32ade6", timelimit: "#ff9500" })

    function faded(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    // The key's two places filled with plain values (a value never becomes a place itself).
    function fill(key, first, second) {
        return key.split("%1$@").map(part => part.split("%2$@").join(second)).join(first)
    }

    color: colors.appBackground

    Component.onCompleted: viewModel.appeared()
    Component.onDestruction: viewModel.disappeared()

    Connections {
        target: root.viewModel
        function onEditorKindChanged() { editorCover.isPresented = root.viewModel.editorKind !== "" }
        function onLimitSetupChanged() { if (root.viewModel.limitSetup !== null) limitCover.isPresented = true }
        function onOrgDetailChanged() { orgCover.isPresented = root.viewModel.orgDetail !== null }
    }

    component SectionHeader: RowLayout {
        property string title
        property int count
        spacing: 8
        Text {
            text: parent.title
            textFormat: Text.PlainText
            font: Theme.appFont(17, Font.Bold)
            color: root.primary
        }
        Text {
            text: Theme.count(parent.count)
            textFormat: Text.PlainText
            font: Theme.appFont(15, Font.DemiBold)
            color: root.faded(0.6)
        }
    }
    component ListCard: Item {
        default property alias content: listColumn.data
        Layout.fillWidth: true
        implicitHeight: listColumn.implicitHeight
        BloomCard {
            anchors.fill: parent
            visible: Theme.isDark
            tint: root.tints.websites
            cornerRadius: 26
            intensity: 1
            edge: BloomEdge.Bottom
        }
        GlassCardTintNonInterActive { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            radius: 26
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        ColumnLayout {
            id: listColumn
            width: parent.width
            spacing: 0
        }
    }

    Flickable {
        id: scroll
        objectName: "blockerHomeScroll"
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

            SignInNotice {
                objectName: "signInNotice"
                Layout.fillWidth: true
                visible: root.viewModel.showSignInNotice
                onSignIn: root.viewModel.signIn()
            }

            // The sessions in force that the notice says block nothing: still there to open and delete.
            ListCard {
                objectName: "unenforcedSessions"
                visible: root.viewModel.unenforcedRows.length > 0
                Repeater {
                    model: root.viewModel.unenforcedRows
                    ActiveSessionRow {
                        required property var modelData
                        objectName: "unenforced_" + modelData.id
                        Layout.fillWidth: true
                        session: modelData
                        onTapped: root.viewModel.openSession(modelData.id)
                    }
                }
            }

            BlockerCard {
                objectName: "permissionWarningCard"
                Layout.fillWidth: true
                visible: !root.viewModel.hasPermission
                cardType: "screenTimeWarning"
                hasAction: true
                onAction: root.viewModel.openCard("")
            }

            GridLayout {
                objectName: "sectionCards"
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: root.viewModel.sections
                    BlockerSectionCard {
                        required property var modelData
                        objectName: "sectionCard_" + modelData.cardType
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        symbol: modelData.symbol
                        tint: root.tints[modelData.cardType]
                        title: qsTrId(modelData.title)
                        subtitle: qsTrId(modelData.subtitle)
                        footer: qsTrId(modelData.footerKey).replace("%lld", Theme.count(modelData.total))
                        active: modelData.active
                        locked: root.viewModel.locked
                        onTapped: root.viewModel.openCard(modelData.cardType)
                    }
                }
            }

            ColumnLayout {
                objectName: "activeSection"
                Layout.fillWidth: true
                spacing: 10
                SectionHeader { title: qsTrId("Active now"); count: root.viewModel.activeRows.length }
                ListCard {
                    ColumnLayout {
                        objectName: "activeEmpty"
                        visible: root.viewModel.activeRows.length === 0
                        Layout.fillWidth: true
                        Layout.topMargin: 14
                        Layout.bottomMargin: 14
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId("Nothing is blocked right now")
                            textFormat: Text.PlainText
                            font: Theme.appFont(15, Font.DemiBold)
                            color: root.primary
                        }
                        Text {
                            objectName: "nextLine"
                            Layout.fillWidth: true
                            visible: root.viewModel.nextName !== ""
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: root.fill(qsTrId("Next: %1$@, %2$@"), root.viewModel.nextName, root.viewModel.nextStart)
                            textFormat: Text.PlainText
                            font: Theme.appFont(13)
                            color: root.faded(0.6)
                        }
                    }
                    Repeater {
                        model: root.viewModel.activeRows
                        ActiveSessionRow {
                            required property var modelData
                            objectName: "active_" + modelData.id
                            Layout.fillWidth: true
                            session: modelData
                            onTapped: root.viewModel.openActive(modelData.id)
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "upcomingSection"
                Layout.fillWidth: true
                visible: root.viewModel.upcomingRows.length > 0
                spacing: 10
                SectionHeader { title: qsTrId("Upcoming schedules"); count: root.viewModel.upcomingRows.length }
                ListCard {
                    Repeater {
                        model: root.viewModel.upcomingRows
                        UpcomingRow {
                            required property var modelData
                            objectName: "upcoming_" + modelData.id
                            Layout.fillWidth: true
                            session: modelData
                            onTapped: root.viewModel.openSession(modelData.id)
                        }
                    }
                }
            }
        }
    }

    MacCardCover {
        id: editorCover
        objectName: "editorCover"
        size: Qt.size(640, 660)
        interactiveDismiss: true
        onIsPresentedChanged: if (!isPresented) root.viewModel.editorKind = ""
        card: root.editorCard
    }

    MacCardCover {
        id: limitCover
        objectName: "limitCover"
        size: Qt.size(640, 660)
        interactiveDismiss: true
        onIsPresentedChanged: if (!isPresented) root.viewModel.closeLimitSetup()
        card: Component {
            AppLanguageModifier {
                TimeLimitSetupSheet { anchors.fill: parent; viewModel: root.viewModel.limitSetup }
            }
        }
    }

    MacCardCover {
        id: orgCover
        objectName: "orgCover"
        size: Qt.size(480, 480)
        interactiveDismiss: true
        onIsPresentedChanged: if (!isPresented) root.viewModel.closeOrgDetail()
        card: Component {
            OrgBlockListView { detail: root.viewModel.orgDetail }
        }
    }

    // "Set by your organisation" / "Family protected", and "Limit Locked".
    Rectangle {
        objectName: "alertScrim"
        anchors.fill: parent
        visible: root.viewModel.showOrgLimitAlert || root.viewModel.showStrictLimitAlert
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        LimitAlert {
            objectName: "orgAlert"
            anchors.centerIn: parent
            visible: root.viewModel.showOrgLimitAlert
            title: qsTrId(root.viewModel.orgAlertTitle)
            buttons: [{ label: qsTrId("OK"), role: "cancel" }]
            onChosen: root.viewModel.showOrgLimitAlert = false
        }
        LimitAlert {
            objectName: "strictAlert"
            anchors.centerIn: parent
            visible: root.viewModel.showStrictLimitAlert && !root.viewModel.showOrgLimitAlert
            title: qsTrId("Limit Locked")
            message: qsTrId("This limit is in Strict Mode and can't be edited or deleted.")
            buttons: [{ label: qsTrId("OK"), role: "cancel" }]
            onChosen: root.viewModel.showStrictLimitAlert = false
        }
    }

    Item {
        id: overlaySlot
        anchors.fill: parent
    }
}
