import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The pictures of the activation tutorial, by name, drawn as this application's own window shows the
// switch: the button at the page's foot being pressed ("dns_step_1"), this application's filter switching
// ("dns_step_2_status") and the filter reading its new state ("dns_step_3_choice"). 480 by 260 scaled to
// the width, with the corners rounded at 26 points; it turns round with the language, as the page does.
Item {
    id: root

    property string name
    // The application's name as its window and the filter row show it.
    property string appName
    // The walkthrough switches the filter on: it reads "Disabled" before and "Enabled" after; the other
    // way round when it switches it off.
    property bool switchingOn: true
    readonly property string statusBefore: switchingOn ? "Disabled" : "Enabled"
    readonly property string statusAfter: switchingOn ? "Enabled" : "Disabled"

    readonly property bool dark: Theme.isDarkAt(root)
    readonly property real designWidth: 480
    readonly property real designHeight: 260
    readonly property bool known: ["dns_step_1", "dns_step_2_status", "dns_step_3_choice"].indexOf(name) >= 0
    readonly property bool pressing: name === "dns_step_1"
    readonly property bool switching: name === "dns_step_2_status"
    readonly property bool switched: name === "dns_step_3_choice"
    readonly property color windowFill: dark ? "#2B2B2E" : "#F2F2F4"
    readonly property color titleFill: dark ? "#232325" : "#E6E6EA"
    readonly property color rowFill: dark ? "#3A3A3D" : "#FFFFFF"
    readonly property color ink: dark ? "#F2F2F7" : "#1C1C1E"
    readonly property color faint: dark ? "#8E8E93" : "#8A8A8E"
    readonly property color highlight: dark ? "#0A84FF" : "#007AFF"
    readonly property color onColor: "#22C55E"

    implicitWidth: designWidth
    implicitHeight: designHeight
    // Keeps its aspect ratio at any width.
    height: width * designHeight / designWidth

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

        // This application's window.
        Rectangle {
            id: window
            x: 22; y: 20
            width: root.designWidth - 44
            height: root.designHeight - 40
            radius: 12
            color: root.windowFill
            border.color: root.dark ? "#48484A" : "#C7C7CC"
            clip: true

            // The title bar: the application's icon and name, the close button at the far end.
            Rectangle {
                id: titleBar
                anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top
                anchors.margins: 1
                height: 28
                radius: 11
                color: root.titleFill
                Rectangle {
                    anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                    height: 12
                    color: root.titleFill
                }
                Row {
                    anchors.left: parent.left; anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppIconTile { size: 14; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.appName
                        textFormat: Text.PlainText
                        font: Theme.appFont(11, Font.DemiBold)
                        color: root.ink
                    }
                }
                Text {
                    anchors.right: parent.right; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "×"
                    textFormat: Text.PlainText
                    font: Theme.appFont(14, Font.Medium)
                    color: root.faint
                }
            }

            // The filter row: this application's filter and its state.
            Rectangle {
                id: filterRow
                anchors.left: parent.left; anchors.right: parent.right
                anchors.leftMargin: 18; anchors.rightMargin: 18
                y: 46
                height: 48
                radius: 9
                color: root.rowFill
                AppIconTile {
                    id: rowIcon
                    size: 26
                    anchors.left: parent.left; anchors.leftMargin: 11
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    anchors.left: rowIcon.right; anchors.leftMargin: 10
                    anchors.right: status.left; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: root.appName
                        textFormat: Text.PlainText
                        font: Theme.appFont(12, Font.Bold)
                        color: root.ink
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        width: parent.width
                        text: qsTrId("Safe Internet")
                        textFormat: Text.PlainText
                        font: Theme.appFont(10, Font.Medium)
                        color: root.faint
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }

                // The state: as it was while the button is pressed, turning while it switches, the new
                // state once switched.
                Rectangle {
                    id: status
                    objectName: "pictureStatus"
                    anchors.right: parent.right; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 104; height: 26; radius: 10
                    color: root.dark ? "#48484A" : "#EFEFF4"
                    border.width: root.pressing ? 0 : 2
                    border.color: root.highlight

                    Row {
                        visible: !root.switching
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; radius: 4
                            readonly property string shown: root.switched ? root.statusAfter : root.statusBefore
                            color: shown === "Enabled" ? root.onColor : root.faint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId(root.switched ? root.statusAfter : root.statusBefore)
                            textFormat: Text.PlainText
                            font: Theme.appFont(11, Font.DemiBold)
                            color: root.ink
                        }
                    }

                    // A spinner drawn still: eight dots round a circle, fading behind the leading one.
                    Item {
                        visible: root.switching
                        anchors.centerIn: parent
                        width: 16; height: 16
                        Repeater {
                            model: 8
                            Rectangle {
                                required property int index
                                readonly property real angle: index * Math.PI / 4
                                x: 8 + 6 * Math.sin(angle) - 2
                                y: 8 - 6 * Math.cos(angle) - 2
                                width: 4; height: 4; radius: 2
                                color: root.highlight
                                opacity: 1 - index * 0.11
                            }
                        }
                    }
                }

                // The mark of the finished switch.
                Rectangle {
                    visible: root.switched
                    anchors.right: status.right; anchors.rightMargin: -8
                    anchors.top: status.top; anchors.topMargin: -8
                    width: 16; height: 16; radius: 8
                    color: root.highlight
                    Text {
                        anchors.centerIn: parent
                        text: "✓"
                        textFormat: Text.PlainText
                        font: Theme.appFont(10, Font.Bold)
                        color: "white"
                    }
                }
            }

            // The page's text above the button, drawn as lines.
            Column {
                anchors.left: parent.left; anchors.leftMargin: 18
                y: filterRow.y + filterRow.height + 16
                spacing: 7
                Repeater {
                    model: [0.78, 0.62]
                    Rectangle {
                        required property real modelData
                        width: (window.width - 36) * modelData
                        height: 7; radius: 3.5
                        color: root.faint
                        opacity: 0.35
                    }
                }
            }

            // The button at the page's foot.
            Rectangle {
                id: button
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom; anchors.bottomMargin: 18
                width: window.width - 36; height: 36; radius: 14
                color: Theme.appGreen
                opacity: root.pressing ? 1 : 0.45
                Text {
                    anchors.centerIn: parent
                    text: qsTrId(root.switchingOn ? "Turn On" : "Turn Off")
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.Bold)
                    color: "white"
                }
            }
            Rectangle {
                visible: root.pressing
                anchors.centerIn: button
                width: button.width + 8; height: button.height + 8; radius: button.radius + 4
                color: "transparent"
                border.width: 2
                border.color: root.highlight
            }

            // The pointer pressing the button.
            Shape {
                visible: root.pressing
                anchors.right: button.right; anchors.rightMargin: button.width * 0.3
                y: button.y + 14
                width: 16; height: 22
                antialiasing: true
                ShapePath {
                    strokeColor: root.dark ? "#1C1C1E" : "white"
                    strokeWidth: 1.5
                    fillColor: root.dark ? "white" : "#1C1C1E"
                    joinStyle: ShapePath.RoundJoin
                    startX: 0; startY: 0
                    PathLine { x: 0; y: 17 }
                    PathLine { x: 4.5; y: 13 }
                    PathLine { x: 8; y: 21 }
                    PathLine { x: 11; y: 19.5 }
                    PathLine { x: 7.5; y: 12 }
                    PathLine { x: 13; y: 12 }
                    PathLine { x: 0; y: 0 }
                }
            }
        }
    }

    // This application's icon in small: its two greens on a rounded tile.
    component AppIconTile: Rectangle {
        property real size: 24
        width: size; height: size; radius: size / 4
        gradient: Gradient {
            GradientStop { position: 0; color: "#22C55E" }
            GradientStop { position: 1; color: "#02849C" }
        }
    }
}
