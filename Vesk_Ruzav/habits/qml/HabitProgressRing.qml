import QtQuick
import QtQuick.Shapes

// A day's share of habits done as a ring inside its box: a circle trimmed from the top clockwise to
// `progress` (0...1), stroked `lineWidth` wide with round ends.
Item {
    id: root

    property real progress: 0
    property color color: "#29B373"
    property real lineWidth: 2.5

    Shape {
        anchors.fill: parent
        visible: root.progress > 0
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: Math.max(0, root.width / 2 - root.lineWidth / 2)
                radiusY: Math.max(0, root.height / 2 - root.lineWidth / 2)
                startAngle: -90
                sweepAngle: 360 * Math.min(1, Math.max(0, root.progress))
            }
        }
    }
}
