import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The indeterminate progress indicator of the habit screens: a turning three-quarter ring.
Item {
    id: root

    property bool running: true
    property color color: Theme.palette(root).secondaryLabel

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        id: ring
        anchors.fill: parent
        ShapePath {
            strokeColor: root.color
            strokeWidth: 2.5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 2
                radiusY: root.height / 2 - 2
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            running: root.running && root.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
