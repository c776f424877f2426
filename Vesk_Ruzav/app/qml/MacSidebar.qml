import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit
import VeskRuzav.App

// The sidebar: today's screen time, a row per visible tab, the managed-device note and the account
// button, which selects Profile.
Item {
    id: sidebar
    objectName: "macSidebar"

    readonly property var colors: Theme.palette(sidebar)
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property string selection: MainTabViewModel.selectedTab

    Component.onCompleted: SidebarViewModel.appear()
    Component.onDestruction: SidebarViewModel.disappear()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 2

        // Today's screen time.
        ColumnLayout {
            objectName: "screenTimeHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 16
            spacing: 0

            AccentGradientFill {
                Layout.alignment: Qt.AlignLeading
                Text {
                    objectName: "screenTimeText"
                    text: SidebarViewModel.screenTimeText
                    textFormat: Text.PlainText
                    font: Theme.appFont(30, Font.Bold)
                    color: sidebar.colors.accentGreen
                }
            }

            Text {
                objectName: "screenTimeCaption"
                Layout.alignment: Qt.AlignLeading
                text: qsTrId("SCREEN TIME TODAY")
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: sidebar.colors.accentGreen
            }
        }

        Repeater {
            model: MainTabViewModel.visibleTabs

            SidebarRow {
                id: tabRow
                required property string modelData
                objectName: "tabRow_" + modelData
                Layout.fillWidth: true
                selected: sidebar.selection === modelData
                onClicked: MainTabViewModel.selectedTab = modelData

                AccentGradientFill {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    Layout.alignment: Qt.AlignVCenter
                    TabSymbol {
                        anchors.centerIn: parent
                        name: MainTabViewModel.tabSymbol(tabRow.modelData, tabRow.selected)
                        pointSize: 16
                        weight: Font.DemiBold
                        color: sidebar.colors.accentGreen
                        knockoutColor: sidebar.colors.selectionFill
                    }
                }

                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: qsTrId(MainTabViewModel.tabTitle(tabRow.modelData))
                    font: Theme.appFont(15, tabRow.selected ? Font.Bold : Font.Medium)
                    color: sidebar.colors.primaryLabel
                    opacity: tabRow.selected ? 1 : 0.8
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        // The managed-device note is placed here.
        Item {
            objectName: "managedDeviceNoteSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height

            ManagedDeviceSidebarNote {
                width: parent.width
                viewModel: SidebarViewModel.managedDeviceNote
            }
        }

        SidebarRow {
            id: accountButton
            objectName: "accountButton"
            Layout.fillWidth: true
            selected: sidebar.selection === "profile"
            onClicked: MainTabViewModel.selectedTab = "profile"

            readonly property bool hasName: SidebarViewModel.accountName.length > 0
            readonly property url picture: SidebarViewModel.accountPicture

            Item {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                Layout.alignment: Qt.AlignVCenter

                AssetImage {
                    objectName: "dummyProfile"
                    anchors.fill: parent
                    name: "dummyProfile"
                    visible: avatar.status !== Image.Ready
                }

                Image {
                    id: avatar
                    objectName: "accountPicture"
                    anchors.fill: parent
                    source: accountButton.picture
                    visible: status === Image.Ready
                    fillMode: Image.PreserveAspectCrop
                    cache: true
                    asynchronous: true
                    sourceSize: Qt.size(64, 64)
                    // Cut to a circle where shader effects draw.
                    layer.enabled: sidebar.effectsAvailable
                    layer.effect: Effects.OpacityMask {
                        maskSource: Rectangle {
                            width: avatar.width
                            height: avatar.height
                            radius: width / 2
                        }
                    }
                }
            }

            Text {
                objectName: "accountName"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: accountButton.hasName ? SidebarViewModel.accountName : qsTrId("Profile")
                textFormat: Text.PlainText
                font: accountButton.hasName ? Theme.appFont(15, Font.DemiBold)
                                            : Theme.appFont(15, accountButton.selected ? Font.DemiBold : Font.Normal)
                color: sidebar.colors.primaryLabel
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
