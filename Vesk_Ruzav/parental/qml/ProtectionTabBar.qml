import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Parental

// The five protection tabs of the selected child device on a glass card: "Social", "Apps", "Time",
// "Websites", "Security". The selected cell lies on a green capsule at 20 %; a tap on a cell asks for its
// tab through tabSelected, and the owner of the selection sets `selectedTab` (the highlight then moves
// with a 0.2 s ease-in-out animation).
//
//     ProtectionTabBar {
//         selectedTab: screenModel.selectedTab
//         onTabSelected: (tab) => screenModel.selectedTab = tab
//     }
Item {
    id: root

    // 0 social, 1 apps, 2 time, 3 websites, 4 security.
    property int selectedTab: 0
    signal tabSelected(int tab)

    implicitWidth: 5 * 72 + 8
    implicitHeight: row.implicitHeight + 8

    GlassCard {
        anchors.fill: parent

        Row {
            id: row
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8

            Repeater {
                model: ProtectionTabs.all
                delegate: Item {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool isSelected: modelData.tab === root.selectedTab

                    objectName: "protectionTab" + index
                    width: row.width / 5
                    height: item.implicitHeight
                    implicitWidth: item.implicitWidth

                    Rectangle {
                        objectName: "protectionTabHighlight"
                        anchors.fill: parent
                        radius: height / 2
                        color: entry.isSelected ? Qt.rgba(Theme.appGreen.r, Theme.appGreen.g, Theme.appGreen.b, 0.2)
                                                : "transparent"
                        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                    }

                    ProtectionTabItem {
                        id: item
                        anchors.fill: parent
                        tab: entry.modelData.tab
                        symbol: entry.modelData.icon
                        label: entry.modelData.label
                        isSelected: entry.isSelected
                        onTapped: root.tabSelected(entry.modelData.tab)
                    }
                }
            }
        }
    }
}
