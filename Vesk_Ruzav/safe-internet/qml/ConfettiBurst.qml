import QtQuick

// A burst of confetti from the centre of the item: `number` pieces of four shapes in `colors`, thrown
// out within the cone from `openingAngle` to `closingAngle` (degrees, counter-clockwise from the right,
// so 60 to 120 is upwards) as far as `radius`, then falling `fallHeight` points, fading out when
// `fadesOut`. `fire()` throws `repetitions` bursts, `repetitionInterval` milliseconds apart. It takes
// no room in the layout and no clicks.
Item {
    id: root

    property int number: 50
    property var colors: ["blue", "red", "green", "yellow", "pink", "purple", "orange"]
    property real confettiSize: 10
    property real fallHeight: 500
    property bool fadesOut: true
    property real pieceOpacity: 1
    property real openingAngle: 60
    property real closingAngle: 120
    property real radius: 200
    property int repetitions: 1
    property int repetitionInterval: 1000
    // How many bursts were thrown so far.
    property int bursts: 0

    function fire() {
        for (let i = 0; i < repetitions; ++i) {
            if (i === 0)
                throwBurst()
            else
                delayed.createObject(root, { delay: i * repetitionInterval })
        }
    }

    function throwBurst() {
        bursts += 1
        burstComponent.createObject(root)
    }

    Component {
        id: delayed
        Timer {
            property int delay: 0
            interval: delay
            running: true
            onTriggered: {
                root.throwBurst()
                destroy()
            }
        }
    }

    Component {
        id: burstComponent

        Item {
            id: burst
            objectName: "confettiBurst"
            anchors.fill: parent
            property int landed: 0

            Repeater {
                model: root.number

                Item {
                    id: piece
                    required property int index
                    readonly property real angle: (root.openingAngle
                                                   + Math.random() * (root.closingAngle - root.openingAngle)) * Math.PI / 180
                    readonly property real distance: root.radius * (0.4 + 0.6 * Math.random())
                    readonly property int shape: index % 4
                    x: burst.width / 2
                    y: burst.height / 2
                    width: root.confettiSize
                    height: shape === 3 ? root.confettiSize / 2 : root.confettiSize
                    opacity: root.pieceOpacity
                    rotation: Math.random() * 360

                    Rectangle {
                        anchors.fill: parent
                        visible: piece.shape !== 2
                        radius: piece.shape === 0 ? width / 2 : 1
                        color: root.colors[piece.index % root.colors.length]
                    }
                    // A triangle.
                    Canvas {
                        anchors.fill: parent
                        visible: piece.shape === 2
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.fillStyle = root.colors[piece.index % root.colors.length]
                            ctx.beginPath()
                            ctx.moveTo(width / 2, 0)
                            ctx.lineTo(width, height)
                            ctx.lineTo(0, height)
                            ctx.closePath()
                            ctx.fill()
                        }
                    }

                    SequentialAnimation {
                        running: true
                        ParallelAnimation {
                            NumberAnimation {
                                target: piece; property: "x"; duration: 400; easing.type: Easing.OutCubic
                                to: burst.width / 2 + Math.cos(piece.angle) * piece.distance
                            }
                            NumberAnimation {
                                target: piece; property: "y"; duration: 400; easing.type: Easing.OutCubic
                                to: burst.height / 2 - Math.sin(piece.angle) * piece.distance
                            }
                        }
                        ParallelAnimation {
                            NumberAnimation {
                                target: piece; property: "y"; duration: 2200; easing.type: Easing.InQuad
                                to: burst.height / 2 - Math.sin(piece.angle) * piece.distance + root.fallHeight
                            }
                            NumberAnimation {
                                target: piece; property: "rotation"; duration: 2200
                                to: piece.rotation + 540
                            }
                            NumberAnimation {
                                target: piece; property: "opacity"; duration: 2200
                                to: root.fadesOut ? 0 : root.pieceOpacity
                            }
                        }
                        ScriptAction {
                            script: {
                                burst.landed += 1
                                if (burst.landed === root.number)
                                    burst.destroy()
                            }
                        }
                    }
                }
            }
        }
    }
}
