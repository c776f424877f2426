import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Profile

// The referral programme screen: the code and the link with copy and share, the status and the four
// figures, the dashboard and withdraw pages; the invitation to join without a record; a spinner while
// loading; the error card with Retry. It draws no title of its own. The model loads when the screen is
// shown and whenever the application becomes active again.
Item {
    id: root

    objectName: "referralProgramView"
    // The stack the shell pushed this screen on (unused: the screen pushes nothing further).
    property var navigationController: null
    readonly property ReferralViewModel viewModel: vm
    readonly property var colors: Theme.palette(root)
    readonly property var assets: AssetCatalog.colors(Theme.isDarkAt(root))
    readonly property color secondaryText: Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.6)

    implicitWidth: 640
    implicitHeight: 720

    ReferralViewModel { id: vm }
    Component.onCompleted: vm.screenShown()

    Rectangle { anchors.fill: parent; color: root.colors.appBackground }

    Flickable {
        id: scroll
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: 20
            y: 20
            width: scroll.width - 40
            spacing: 20

            // Loading.
            ReferralSpinner {
                objectName: "referralProgramSpinner"
                visible: vm.state === "loading"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 80
                size: 28
            }

            // Active: the code card.
            GlassCard {
                objectName: "referralCodeCard"
                visible: vm.state === "active"
                Layout.fillWidth: true
                implicitHeight: codeColumn.implicitHeight + 40
                ColumnLayout {
                    id: codeColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 2
                    RowLayout {
                        spacing: 4
                        Text {
                            text: qsTrId("Your Referral Code")
                            font: Theme.appFont(13, Font.DemiBold)
                            color: root.secondaryText
                        }
                        Text {
                            id: badge
                            objectName: "referralStatusBadge"
                            readonly property color tint: vm.status === "active" ? "#34C759"
                                                        : vm.status === "suspended" ? "#FF9500"
                                                        : vm.status === "banned" ? "#FF3B30" : "#8E8E93"
                            text: vm.statusText
                            textFormat: Text.PlainText
                            font: Theme.appFont(12, Font.Medium)
                            color: tint
                            leftPadding: 8; rightPadding: 8; topPadding: 4; bottomPadding: 4
                            Rectangle { anchors.fill: parent; z: -1; radius: height / 2; color: Qt.rgba(badge.tint.r, badge.tint.g, badge.tint.b, 0.15) }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            objectName: "referralProgramCode"
                            Layout.fillWidth: true
                            text: vm.code
                            textFormat: Text.PlainText
                            font: Theme.appFont(20, Font.Bold)
                            color: root.colors.primaryLabel
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        T.AbstractButton {
                            objectName: "referralCopyCode"
                            implicitWidth: 30
                            implicitHeight: 30
                            onClicked: vm.copyCode()
                            background: Rectangle { radius: 15; color: Qt.rgba(root.assets.appGreen.r, root.assets.appGreen.g, root.assets.appGreen.b, 0.2) }
                            contentItem: Item {
                                ReferralSymbol { anchors.centerIn: parent; name: "doc.on.doc"; pointSize: 12; weight: Font.Medium; color: root.colors.primaryLabel }
                            }
                        }
                    }
                }
            }

            // Active: the link card.
            GlassCard {
                objectName: "referralLinkCard"
                visible: vm.state === "active"
                Layout.fillWidth: true
                implicitHeight: linkColumn.implicitHeight + 40
                ColumnLayout {
                    id: linkColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 8
                    Text {
                        text: qsTrId("Your Referral Link")
                        font: Theme.appFont(13, Font.DemiBold)
                        color: root.secondaryText
                    }
                    Text {
                        objectName: "referralProgramLink"
                        Layout.fillWidth: true
                        text: vm.link
                        textFormat: Text.PlainText
                        font: Theme.appFont(14, Font.DemiBold)
                        color: root.colors.primaryLabel
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: 10
                        Layout.bottomMargin: 10
                        implicitHeight: 1
                        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.1)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        T.AbstractButton {
                            objectName: "referralCopyLink"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: copyLabel.implicitHeight + 20
                            onClicked: vm.copyLink()
                            background: Rectangle {
                                radius: height / 2
                                color: "transparent"
                                border.width: 1
                                border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.2)
                            }
                            contentItem: Item {
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 6
                                    ReferralSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: vm.isLinkCopied ? "checkmark" : "doc.on.doc"
                                        pointSize: 14; weight: Font.DemiBold; color: root.colors.primaryLabel
                                    }
                                    Text {
                                        id: copyLabel
                                        text: vm.isLinkCopied ? qsTrId("Copied") : qsTrId("Copy Link")
                                        font: Theme.appFont(14, Font.DemiBold)
                                        color: root.colors.primaryLabel
                                    }
                                }
                            }
                        }
                        T.AbstractButton {
                            id: shareButton
                            objectName: "referralShareLink"
                            visible: vm.canShare
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: shareLabel.implicitHeight + 20
                            onClicked: shareMenu.open()
                            background: Rectangle { radius: height / 2; color: root.assets.appGreen }
                            contentItem: Item {
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 6
                                    ReferralSymbol { anchors.verticalCenter: parent.verticalCenter; name: "square.and.arrow.up"; pointSize: 14; weight: Font.DemiBold; color: root.colors.accentForeground }
                                    Text {
                                        id: shareLabel
                                        text: qsTrId("Share Link")
                                        font: Theme.appFont(14, Font.DemiBold)
                                        color: root.colors.accentForeground
                                    }
                                }
                            }
                            ReferralShareMenu {
                                id: shareMenu
                                y: shareButton.height + 4
                                targets: vm.shareTargets()
                                onChosen: (target) => vm.shareTo(target)
                            }
                        }
                    }
                }
            }

            // Active: the figures.
            GridLayout {
                objectName: "referralFigures"
                visible: vm.state === "active"
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    model: [
                        { label: "Registrations", value: root.viewModel.registrations, name: "referralRegistrations" },
                        { label: "Purchases", value: root.viewModel.purchases, name: "referralPurchases" },
                        { label: "Total Earnings", value: root.viewModel.totalEarnings, name: "referralTotalEarnings" },
                        { label: "Available Balance", value: root.viewModel.availableBalance, name: "referralAvailableBalance" }
                    ]
                    GlassCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 10
                        implicitHeight: tile.implicitHeight + 40
                        ColumnLayout {
                            id: tile
                            anchors.fill: parent
                            anchors.margins: 20
                            spacing: 16
                            Text {
                                objectName: modelData.name
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData.value
                                textFormat: Text.PlainText
                                font: Theme.appFont(24, Font.Bold)
                                color: root.colors.primaryLabel
                                maximumLineCount: 1
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 16
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTrId(modelData.label)
                                font: Theme.appFont(14, Font.DemiBold)
                                color: root.secondaryText
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            // No record: the invitation.
            GlassCard {
                objectName: "referralJoinCard"
                visible: vm.state === "notRegistered"
                Layout.fillWidth: true
                implicitHeight: joinColumn.implicitHeight + 40
                ColumnLayout {
                    id: joinColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 16
                    ReferralSymbol {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 32
                        name: "person.fill.badge.plus"; pointSize: 48; color: root.assets.appGreen
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTrId("Join the Referral Program")
                        font: Theme.appFont(20, Font.Bold)
                        color: root.colors.primaryLabel
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTrId("Earn rewards every time someone buys premium with your link")
                        font: Theme.appFont(14, Font.Normal)
                        color: root.colors.secondaryLabel
                        wrapMode: Text.Wrap
                    }
                    T.AbstractButton {
                        objectName: "referralJoinButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        implicitHeight: joinLabel.implicitHeight + 28
                        onClicked: vm.join()
                        background: Rectangle { radius: height / 2; color: root.assets.appGreen }
                        contentItem: Text {
                            id: joinLabel
                            text: qsTrId("Join the Referral Program")
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.accentForeground
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            // A failed load.
            GlassCard {
                objectName: "referralErrorCard"
                visible: vm.state === "error"
                Layout.fillWidth: true
                implicitHeight: errorColumn.implicitHeight + 40
                ColumnLayout {
                    id: errorColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 12
                    ReferralSymbol {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 32
                        name: "exclamationmark.triangle.fill"; pointSize: 36; color: "#FF9500"
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTrId("Couldn't load your referral data. Please try again.")
                        font: Theme.appFont(14, Font.Normal)
                        color: root.colors.secondaryLabel
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "referralErrorMessage"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.errorMessage
                        textFormat: Text.PlainText
                        font: Theme.appFont(12, Font.Normal)
                        color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g, root.colors.secondaryLabel.b, 0.6)
                        wrapMode: Text.Wrap
                    }
                    T.AbstractButton {
                        objectName: "referralRetry"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 8
                        implicitWidth: retryLabel.implicitWidth + 64
                        implicitHeight: retryLabel.implicitHeight + 24
                        onClicked: vm.load()
                        background: Rectangle { radius: height / 2; color: root.assets.appGreen }
                        contentItem: Text {
                            id: retryLabel
                            text: qsTrId("Retry")
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.accentForeground
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }

    // Active only: the dashboard and, with a balance on an active record, the withdrawal.
    ColumnLayout {
        id: bottomBar
        objectName: "referralBottomBar"
        visible: vm.state === "active"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        spacing: 12

        MainCTAButton {
            objectName: "referralViewDashboard"
            Layout.fillWidth: true
            Layout.topMargin: 8
            title: "View Full Dashboard"
            backgroundColor: root.assets.appGreen
            foregroundColor: root.colors.accentForeground
            padding: 20
            onAction: vm.viewDashboard()
        }
        T.AbstractButton {
            objectName: "referralWithdraw"
            visible: vm.canWithdraw
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: withdrawLabel.implicitHeight + 28
            onClicked: vm.withdraw()
            background: Rectangle { radius: height / 2; color: "transparent"; border.width: 1.5; border.color: root.assets.appGreen }
            contentItem: Text {
                id: withdrawLabel
                text: qsTrId("Withdraw Balance")
                font: Theme.appFont(16, Font.DemiBold)
                color: root.assets.appGreen
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // The copy confirmation.
    Text {
        objectName: "referralToast"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        text: vm.copyToast
        textFormat: Text.PlainText
        font: Theme.appFont(14, Font.DemiBold)
        color: root.colors.primaryLabel
        leftPadding: 16; rightPadding: 16; topPadding: 10; bottomPadding: 10
        opacity: vm.copyToast.length > 0 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Rectangle { anchors.fill: parent; z: -1; radius: height / 2; color: root.colors.raisedBackground; opacity: 0.95 }
    }
}
