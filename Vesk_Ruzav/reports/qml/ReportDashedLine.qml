import QtQuick
import QtQuick.Shapes

// One grid line of a report chart: half a point wide, dashed 4 on 4, system grey at 30 %, from
// (x1, y1) to (x2, y2).
Shape {
    id: line

    property real x1: 0
    property real y1: 0
    property real x2: 0
    property real y2: 0

    ShapePath {
        strokeWidth: 0.5
        strokeColor: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.3)
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // In units of the stroke width.
        dashPattern: [8, 8]
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10
        startX: line.x1
        startY: line.y1
        PathLine { x: line.x2; y: line.y2 }
    }
}
