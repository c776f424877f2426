import QtQuick
import VeskRuzav.UiKit

// The pictures of the activation tutorial, by name: the system settings' Network pane with its
// "Filters" row ("dns_step_1"), the filter list with this application's status ("dns_step_2_status") and
// the status menu with "Enabled" and "Disabled" ("dns_step_3_choice"). Drawn as the settings look, in
// the settings' own words, 480 by 260 scaled to the width, with the corners rounded at 26 points.
Item {
    id: root

    property string name
    // The application's name as the filter list shows it.
    property string appName
    // The walkthrough switches the filter on: its status reads "Disabled" and "Enabled" is the choice;
    // the other way round when it switches it off.
    property bool switchingOn: true
    readonly property string currentStatus: switchingOn ? "Disabled" : "Enabled"

    readonly property bool dark: Theme.isDarkAt(root)
    readonly property real designWidth: 480
    readonly property real designHeight: 260
    readonly property bool known: ["dns_step_1", "dns_step_2_status", "dns_step_3_choice"].indexOf(name) >= 0
    readonly property color windowFill: dark ? "#2B2B2E" : "#F2F2F4"
    readonly property color sidebarFill: dark ? "#232325" : "#E6E6EA"
    readonly property color rowFill: dark ? "#3A3A3D" : "#FFFFFF"
    readonly property color ink: dark ? "#F2F2F7" : "#1C1C1E"
    readonly property color faint: dark ? "#8E8E93" : "#8A8A8E"
    readonly property color highlight: dark ? "#0A84FF" : "#007AFF"

    implicitWidth: designWidth
    implicitHeight: designHeight
    // Keeps its aspect ratio at any width.
    height: width * designHeight / designWidth

    // A picture of another program does not turn round with the language.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        radius: 26
        visible: root.known
        color: root.dark ? "#1C1C1E" : "#DCDDE3"
    }

    Item {
        visible: root.known
        width: root.designWidth
        height: root.designHeight
        scale: root.width / root.designWidth
        transformOrigin: Item.TopLeft

        // The settings window.
        Rectangle {
            id: window
            x: 22; y: 20
            width: root.designWidth - 44
            height: root.designHeight - 40
            radius: 12
            color: root.windowFill
            border.color: root.dark ? "#48484A" : "#C7C7CC"

            Row {
                x: 12; y: 10
                spacing: 6
                Repeater {
                    model: ["#FF5F57", "#FEBC2E", "#28C840"]
                    Rectangle { required property string modelData; width: 9; height: 9; radius: 4.5; color: modelData }
                }
            }

            // The sidebar: Network selected.
            Rectangle {
                x: 1; y: 28
                width: 120
                height: window.height - 29
                color: root.sidebarFill
                Column {
                    x: 8; y: 8
                    spacing: 4
                    Repeater {
                        model: ["Wi-Fi", "Bluetooth", "Network", "Notifications", "General"]
                        Rectangle {
                            required property string modelData
                            width: 104; height: 22; radius: 6
                            color: modelData === "Network" ? root.highlight : "transparent"
                            Rectangle { x: 6; y: 5; width: 12; height: 12; radius: 3; color: modelData === "Network" ? "white" : root.faint; opacity: 0.8 }
                            Text {
                                x: 24; anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData
                                textFormat: Text.PlainText
                                font: Theme.appFont(11, Font.Medium)
                                color: parent.modelData === "Network" ? "white" : root.ink
                            }
                        }
                    }
                }
            }

            // The pane.
            Item {
                id: pane
                x: 134; y: 28
                width: window.width - 146
                height: window.height - 34

                Text {
                    x: 4; y: 4
                    text: root.name === "dns_step_1" ? "Network" : "‹  Filters"
                    textFormat: Text.PlainText
                    font: Theme.appFont(14, Font.Bold)
                    color: root.ink
                }

                // Step 1: the Network pane's rows, "Filters" marked.
                Column {
                    visible: root.name === "dns_step_1"
                    y: 30
                    spacing: 6
                    Repeater {
                        model: ["Wi-Fi", "Firewall", "Filters", "VPN"]
                        Rectangle {
                            required property string modelData
                            width: pane.width; height: 30; radius: 8
                            color: root.rowFill
                            border.width: modelData === "Filters" ? 2 : 0
                            border.color: root.highlight
                            Text {
                                x: 12; anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData
                                textFormat: Text.PlainText
                                font: Theme.appFont(12, parent.modelData === "Filters" ? Font.Bold : Font.Medium)
                                color: root.ink
                            }
                            Text {
                                anchors.right: parent.right; anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: "›"
                                textFormat: Text.PlainText
                                font: Theme.appFont(14, Font.Bold)
                                color: root.faint
                            }
                        }
                    }
                }

                // Steps 2 and 3: the filter list with this application's row and its status.
                Rectangle {
                    id: filterRow
                    visible: root.name !== "dns_step_1"
                    y: 36
                    width: pane.width; height: 44; radius: 8
                    color: root.rowFill
                    Rectangle {
                        x: 10; anchors.verticalCenter: parent.verticalCenter
                        width: 24; height: 24; radius: 6
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#22C55E" }
                            GradientStop { position: 1; color: "#02849C" }
                        }
                    }
                    Column {
                        x: 44; anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: root.appName
                            textFormat: Text.PlainText
                            font: Theme.appFont(12, Font.Bold)
                            color: root.ink
                            width: filterRow.width - 44 - 110
                            elide: Text.ElideRight
                        }
                        Text {
                            text: "DNS Settings"
                            textFormat: Text.PlainText
                            font: Theme.appFont(10, Font.Medium)
                            color: root.faint
                        }
                    }
                    Rectangle {
                        id: status
                        anchors.right: parent.right; anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 92; height: 24; radius: 6
                        color: root.dark ? "#48484A" : "#EFEFF4"
                        border.width: root.name === "dns_step_2_status" ? 2 : 0
                        border.color: root.highlight
                        Text {
                            anchors.centerIn: parent
                            text: root.currentStatus + "  ⌄"
                            textFormat: Text.PlainText
                            font: Theme.appFont(11, Font.DemiBold)
                            color: root.ink
                        }
                    }
                }
                Rectangle {
                    visible: root.name !== "dns_step_1"
                    y: 88
                    width: pane.width; height: 30; radius: 8
                    color: root.rowFill
                    opacity: 0.6
                }

                // Step 3: the status menu.
                Rectangle {
                    visible: root.name === "dns_step_3_choice"
                    x: pane.width - 10 - 120
                    y: filterRow.y + filterRow.height - 4
                    width: 120; height: 62; radius: 8
                    color: root.dark ? "#3A3A3C" : "#FFFFFF"
                    border.width: 2
                    border.color: root.highlight
                    Column {
                        anchors.fill: parent
                        anchors.margins: 5
                        spacing: 2
                        Repeater {
                            model: ["Enabled", "Disabled"]
                            Rectangle {
                                required property string modelData
                                width: 110; height: 24; radius: 5
                                readonly property bool chosen: modelData !== root.currentStatus
                                color: chosen ? root.highlight : "transparent"
                                Text {
                                    x: 8; anchors.verticalCenter: parent.verticalCenter
                                    text: (parent.chosen ? "   " : "✓ ") + parent.modelData
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(11, Font.DemiBold)
                                    color: parent.chosen ? "white" : root.ink
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
