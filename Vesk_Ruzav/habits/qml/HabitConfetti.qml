import QtQuick
import QtQuick.Shapes

// A burst of coloured confetti from the centre of the item it covers, fired by every change of
// `trigger`: 25 pieces of five shapes (circle, triangle, square, slim rectangle, rounded cross) in seven
// colours, 8 points each, thrown up to 100 points out at angles from 60° to 120° (upwards), then falling
// up to 300 points while they fade out. Plain items and shapes, so it draws without a GPU too. It takes
// no clicks.
//
//     HabitConfetti { anchors.centerIn: button; trigger: card.confettiTrigger }
Item {
    id: root

    property int trigger: 0
    // How many bursts have been fired.
    property int burstCount: 0
    readonly property bool running: burst.running

    readonly property int pieceCount: 25
    readonly property real pieceSize: 8
    readonly property real radius: 100
    readonly property real rainHeight: 300
    readonly property var shapes: ["circle", "triangle", "square", "slimRectangle", "roundedCross"]
    readonly property var colors: ["#007AFF", "#FF3B30", "#34C759", "#FFCC00", "#FF2D55", "#AF52DE", "#FF9500"]

    // The pieces of the burst in flight: {shape, color, angle, distance, spin, fall}.
    property var pieces: []
    // 0 at the launch, 1 when every piece has faded.
    property real progress: 0

    width: 0
    height: 0
    z: 100

    function fire() {
        const made = []
        for (let i = 0; i < pieceCount; ++i) {
            made.push({
                shape: shapes[i % shapes.length],
                color: colors[Math.floor(Math.random() * colors.length)],
                angle: (60 + Math.random() * 60) * Math.PI / 180,
                distance: radius * (0.45 + Math.random() * 0.55),
                spin: (Math.random() - 0.5) * 720,
                fall: rainHeight * (0.5 + Math.random() * 0.5)
            })
        }
        pieces = made
        burstCount += 1
        burst.restart()
    }

    onTriggerChanged: fire()

    NumberAnimation {
        id: burst
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 1600
        onFinished: root.pieces = []
    }

    Repeater {
        model: root.pieces

        Item {
            id: piece
            required property var modelData

            // The launch takes the first quarter of the burst (out along the piece's angle, easing off);
            // the rest is the fall.
            readonly property real launch: Math.min(1, root.progress / 0.25)
            readonly property real outward: piece.modelData.distance * (1 - Math.pow(1 - launch, 2))
            readonly property real dropped: Math.max(0, root.progress - 0.25) / 0.75

            width: root.pieceSize
            height: root.pieceSize
            x: Math.cos(piece.modelData.angle) * outward - width / 2
            y: -Math.sin(piece.modelData.angle) * outward + piece.modelData.fall * dropped * dropped - height / 2
            rotation: piece.modelData.spin * root.progress
            opacity: 1 - dropped

            Rectangle {
                anchors.centerIn: parent
                visible: piece.modelData.shape === "circle" || piece.modelData.shape === "square"
                         || piece.modelData.shape === "slimRectangle"
                width: parent.width
                height: piece.modelData.shape === "slimRectangle" ? parent.height * 0.35 : parent.height
                radius: piece.modelData.shape === "circle" ? width / 2 : 1
                color: piece.modelData.color
            }
            Shape {
                anchors.fill: parent
                visible: piece.modelData.shape === "triangle"
                ShapePath {
                    strokeColor: "transparent"
                    fillColor: piece.modelData.color
                    startX: root.pieceSize / 2; startY: 0
                    PathLine { x: root.pieceSize; y: root.pieceSize }
                    PathLine { x: 0; y: root.pieceSize }
                    PathLine { x: root.pieceSize / 2; y: 0 }
                }
            }
            Item {
                anchors.fill: parent
                visible: piece.modelData.shape === "roundedCross"
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width
                    height: parent.height * 0.34
                    radius: height / 2
                    color: piece.modelData.color
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * 0.34
                    height: parent.height
                    radius: width / 2
                    color: piece.modelData.color
                }
            }
        }
    }
}
