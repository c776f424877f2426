import QtQuick
import QtQuick.Shapes

// A filled symbol by name ("sun.max.fill", "moon.stars.fill", ...) in a 24 by 24 box, filled with the
// icon gradient (from the top-leading to the bottom-trailing corner) or with one colour.
Item {
    id: root

    property string name
    property bool useGradient: true
    property color color: "white"
    property color gradientStart: "white"
    property color gradientEnd: "white"

    readonly property var paths: ({
        "sun.max.fill": "M7.00 12.00 A5 5 0 1 0 17.00 12.00 A5 5 0 1 0 7.00 12.00 Z M19.20 13.00 L22.50 13.00 L22.50 11.00 L19.20 11.00 Z M16.38 17.80 L18.72 20.13 L20.13 18.72 L17.80 16.38 Z M11.00 19.20 L11.00 22.50 L13.00 22.50 L13.00 19.20 Z M6.20 16.38 L3.87 18.72 L5.28 20.13 L7.62 17.80 Z M4.80 11.00 L1.50 11.00 L1.50 13.00 L4.80 13.00 Z M7.62 6.20 L5.28 3.87 L3.87 5.28 L6.20 7.62 Z M13.00 4.80 L13.00 1.50 L11.00 1.50 L11.00 4.80 Z M17.80 7.62 L20.13 5.28 L18.72 3.87 L16.38 6.20 Z",
        "sun.haze.fill": "M8.00 9.00 A4 4 0 1 0 16.00 9.00 A4 4 0 1 0 8.00 9.00 Z M6.40 8.10 L4.00 8.10 L4.00 9.90 L6.40 9.90 Z M8.68 4.40 L6.98 2.71 L5.71 3.98 L7.40 5.68 Z M12.90 3.40 L12.90 1.00 L11.10 1.00 L11.10 3.40 Z M16.60 5.68 L18.29 3.98 L17.02 2.71 L15.32 4.40 Z M17.60 9.90 L20.00 9.90 L20.00 8.10 L17.60 8.10 Z M3 15.5 H21 V17.5 H3 Z M6 19.5 H18 V21.5 H6 Z",
        "sunrise.fill": "M6 17 A6 6 0 0 1 18 17 Z M2 18.5 H22 V20.5 H2 Z M4.50 16.10 L2.00 16.10 L2.00 17.90 L4.50 17.90 Z M7.33 11.06 L5.57 9.29 L4.29 10.57 L6.06 12.33 Z M17.94 12.33 L19.71 10.57 L18.43 9.29 L16.67 11.06 Z M19.50 17.90 L22.00 17.90 L22.00 16.10 L19.50 16.10 Z M12 2 L15.5 6 H8.5 Z",
        "sunset.fill": "M6 17 A6 6 0 0 1 18 17 Z M2 18.5 H22 V20.5 H2 Z M4.50 16.10 L2.00 16.10 L2.00 17.90 L4.50 17.90 Z M7.33 11.06 L5.57 9.29 L4.29 10.57 L6.06 12.33 Z M17.94 12.33 L19.71 10.57 L18.43 9.29 L16.67 11.06 Z M19.50 17.90 L22.00 17.90 L22.00 16.10 L19.50 16.10 Z M12 7.5 L15.5 3.5 H8.5 Z",
        "cloud.sun.fill": "M7 21 H17 A4 4 0 0 0 17.6 13.05 A5.5 5.5 0 0 0 6.8 14.2 A3.4 3.4 0 0 0 7 21 Z M14.00 6.50 A3 3 0 1 0 20.00 6.50 A3 3 0 1 0 14.00 6.50 Z M14.56 3.00 L13.29 1.73 L12.23 2.79 L13.50 4.06 Z M17.75 2.30 L17.75 0.50 L16.25 0.50 L16.25 2.30 Z M20.50 4.06 L21.77 2.79 L20.71 1.73 L19.44 3.00 Z M21.20 7.25 L23.00 7.25 L23.00 5.75 L21.20 5.75 Z M19.44 10.00 L20.71 11.27 L21.77 10.21 L20.50 8.94 Z M12.80 5.75 L11.00 5.75 L11.00 7.25 L12.80 7.25 Z",
        "moon.stars.fill": "M13 3.2 A9 9 0 1 0 21 15.5 A7.2 7.2 0 0 1 13 3.2 Z M18.5 2 L19.3 4.2 L21.5 5 L19.3 5.8 L18.5 8 L17.7 5.8 L15.5 5 L17.7 4.2 Z M21.5 9 L21.95 10.05 L23 10.5 L21.95 10.95 L21.5 12 L21.05 10.95 L20 10.5 L21.05 10.05 Z",
        "clock.fill": "M2 12 A10 10 0 1 0 22 12 A10 10 0 1 0 2 12 Z M11 6 H13 V11.45 L16.6 13.9 L15.45 15.55 L11 12.5 Z",
        "location.fill": "M21 3 L3 10.6 L11.2 12.8 L13.4 21 Z"
    })
    readonly property bool available: paths[name] !== undefined
    readonly property bool mirrored: LayoutMirroring.enabled

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        visible: root.available
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillRule: root.name === "clock.fill" ? ShapePath.OddEvenFill : ShapePath.WindingFill
            fillColor: root.color
            fillGradient: root.useGradient ? iconGradient : null
            PathSvg {
                path: root.available ? root.paths[root.name] : ""
            }
        }
    }

    LinearGradient {
        id: iconGradient
        x1: root.mirrored ? 24 : 0
        y1: 0
        x2: root.mirrored ? 0 : 24
        y2: 24
        GradientStop { position: 0; color: root.gradientStart }
        GradientStop { position: 1; color: root.gradientEnd }
    }
}
