import QtQuick
import QtQuick.Shapes

// How to add the application to the accessibility list: a card at the bottom of an otherwise clear
// area, with a hint and a row standing for the application that the user drags into the list above,
// and a hand that shows the gesture in a loop.
Item {
    id: root
    objectName: "accessibilityGuideView"
    implicitWidth: 512
    implicitHeight: 393

    required property string appName
    // What the row drags: the file address of the application's bundle.
    required property url bundleUrl
    required property url iconSource

    // The hand's loop, one pose track per axis: [target, milliseconds, curve], starting from the rest
    // pose on the row. It bobs on the row twice, moves up into the list and comes back; both tracks
    // last the same and end where they start, so the loop has no jump.
    readonly property point restPose: Qt.point(86, 31)
    readonly property var xTrack: [[86, 2050, "linear"], [257, 450, "cubic"], [86, 400, "cubic"]]
    readonly property var yTrack: [[34, 500, "cubic"], [31, 500, "cubic"], [34, 500, "cubic"],
                                   [31, 550, "cubic"], [315, 450, "cubic"], [31, 400, "cubic"]]
    readonly property int cycleDuration: 2900
    property real cycleTime: 0

    function trackValue(start, track, time) {
        let from = start
        let begin = 0
        for (const [target, duration, curve] of track) {
            if (time < begin + duration) {
                let s = (time - begin) / duration
                // A cubic keyframe starts and ends at rest.
                if (curve === "cubic")
                    s = s * s * (3 - 2 * s)
                return from + (target - from) * s
            }
            from = target
            begin += duration
        }
        return from
    }
    // The hand's offset from the bottom-leading corner: right by x, up by y.
    function handPose(time) {
        return Qt.point(trackValue(restPose.x, xTrack, time), trackValue(restPose.y, yTrack, time))
    }
    readonly property point pose: handPose(cycleTime)

    NumberAnimation on cycleTime {
        from: 0
        to: root.cycleDuration
        duration: root.cycleDuration
        loops: Animation.Infinite
        running: root.Window.window !== null && root.Window.window.visible
    }

    SystemPalette {
        id: system
        colorGroup: SystemPalette.Active
    }
    readonly property color primary: system.windowText
    readonly property color accent: system.highlight
    function tint(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // A soft shadow below the card (black, fading out over about 18 points, 6 points down).
    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: card.x - (index + 1) * 3
            y: card.y + 6 - (index + 1) * 3
            width: card.width + (index + 1) * 6
            height: card.height + (index + 1) * 6
            radius: card.radius + (index + 1) * 3
            color: Qt.rgba(0, 0, 0, 0.35 / (4 * (index + 1)))
        }
    }

    Rectangle {
        id: card
        objectName: "guideCard"
        anchors.bottom: parent.bottom
        width: 512
        height: 109
        radius: 16
        color: root.tint(system.window, 0.97)
        border.color: root.tint(root.primary, 0.12)
        border.width: 1

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12

            Row {
                spacing: 12

                Rectangle {
                    id: badge
                    width: 28
                    height: 28
                    radius: 14
                    color: root.tint(root.accent, 0.18)

                    // An arrow pointing up, to the list.
                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: root.accent
                            strokeWidth: 2
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            joinStyle: ShapePath.RoundJoin
                            PathMove { x: 14; y: 20 }
                            PathLine { x: 14; y: 8 }
                            PathMove { x: 9; y: 13 }
                            PathLine { x: 14; y: 8 }
                            PathLine { x: 19; y: 13 }
                        }
                    }
                }

                Text {
                    objectName: "guideHint"
                    anchors.verticalCenter: badge.verticalCenter
                    text: qsTr("I'm %1 — drag me into the list above.").arg(root.appName)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: root.primary
                }
            }

            Rectangle {
                id: appRow
                objectName: "guideAppRow"
                width: parent.width
                height: 44
                radius: 11
                color: root.tint(root.primary, 0.06)
                border.color: root.tint(root.primary, 0.1)
                border.width: 1

                Drag.dragType: Drag.Automatic
                Drag.supportedActions: Qt.CopyAction
                Drag.mimeData: ({ "text/uri-list": root.bundleUrl.toString() })
                Drag.active: rowDrag.active

                // The whole row starts the drag; nothing moves here, the system carries the item.
                DragHandler {
                    id: rowDrag
                    objectName: "guideRowDrag"
                    target: null
                }

                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 12

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        sourceSize: Qt.size(52, 52)
                        source: root.iconSource
                    }

                    Text {
                        objectName: "guideAppName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.appName
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: root.primary
                    }
                }
            }
        }
    }

    // The pointing hand; it takes no input, so pressing under it still reaches the row.
    Item {
        id: hand
        objectName: "guideHand"
        enabled: false
        width: 30
        height: 30
        x: root.pose.x
        y: root.height - height - root.pose.y

        Shape {
            width: 24
            height: 24
            scale: hand.width / 24
            transformOrigin: Item.TopLeft
            ShapePath {
                strokeColor: "black"
                strokeWidth: 1.2
                fillColor: "white"
                joinStyle: ShapePath.RoundJoin
                PathSvg {
                    path: "M 9 2.5 Q 10.5 0.8 12 2.5 L 12 10.2 L 13.8 9.8 Q 15.2 9.7 15.5 10.9 L 17 10.6 "
                          + "Q 18.4 10.6 18.6 11.8 L 19.6 11.8 Q 21 12 21 13.4 L 21 17.2 Q 21 20.2 18.6 22.5 "
                          + "L 10.2 22.5 Q 8.2 20.6 6.2 17.4 L 3.6 13.8 Q 3.1 12.3 4.6 11.9 Q 5.8 11.7 6.8 12.9 "
                          + "L 9 15.2 Z"
                }
            }
        }
    }
}
