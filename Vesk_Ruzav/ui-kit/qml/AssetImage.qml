import QtQuick
import QtQuick.Shapes

// A picture of the application's catalogue, by name ("appLogo", "dummyProfile", "facebook", "instagram",
// "telegram", "whatsapp", "xLogo", "youtube"), drawn to fill its square. A name the catalogue lacks draws
// nothing. Template pictures ("xLogo") are drawn in `templateColor`.
Item {
    id: root

    property string name
    property color templateColor: "black"

    // Layers of artwork in a 64 by 64 box: {path, fill, stroke, width}.
    readonly property var artwork: ({
        "appLogo": [
            { path: "M15 0 H49 A15 15 0 0 1 64 15 V49 A15 15 0 0 1 49 64 H15 A15 15 0 0 1 0 49 V15 A15 15 0 0 1 15 0 Z", gradient: ["#22C55E", "#02849C"] },
            { path: "M32 11 L47.5 17.5 V30 C47.5 40.5 41 48 32 52 C23 48 16.5 40.5 16.5 30 V17.5 Z", fill: "#FFFFFF" },
            { path: "M24.5 31 L30 36.5 L40 25.5", stroke: "#16A34A", width: 4.5 }
        ],
        "xLogo": [
            { path: "M8 9 H23.5 L56 55 H40.5 Z M14.5 12.5 H21.6 L49.5 51.5 H42.4 Z", template: "fill" },
            { path: "M51.5 9 L12.5 55", template: "stroke", width: 4 }
        ],
        "dummyProfile": [
            { path: "M32 0 A32 32 0 1 0 32.01 0 Z", gradient: ["#22C55E", "#02849C"] },
            { path: "M32 14 A11 11 0 1 0 32.01 14 Z", fill: "#EBFFFFFF" },
            { path: "M12 54 C15 43 23 38 32 38 C41 38 49 43 52 54 C47 59.5 40 62.5 32 62.5 C24 62.5 17 59.5 12 54 Z", fill: "#EBFFFFFF" }
        ],
        "facebook": [
            { path: "M32 0 A32 32 0 1 0 32.01 0 Z", fill: "#1877F2" },
            { path: "M35.5 64 V40 H43 L44.2 31 H35.5 V25.4 C35.5 22.8 36.3 21 40 21 H44.5 V13 C43.7 12.9 41 12.6 37.9 12.6 C31.4 12.6 27 16.6 27 23.9 V31 H19.7 V40 H27 V64 Z", fill: "#FFFFFF" }
        ],
        "instagram": [
            { path: "M15 0 H49 A15 15 0 0 1 64 15 V49 A15 15 0 0 1 49 64 H15 A15 15 0 0 1 0 49 V15 A15 15 0 0 1 15 0 Z", gradient: ["#FA7E1E", "#962FBF"] },
            { path: "M24 13 H40 A11 11 0 0 1 51 24 V40 A11 11 0 0 1 40 51 H24 A11 11 0 0 1 13 40 V24 A11 11 0 0 1 24 13 Z", stroke: "#FFFFFF", width: 4.5 },
            { path: "M32 23 A9 9 0 1 0 32.01 23 Z", stroke: "#FFFFFF", width: 4.5 },
            { path: "M43.5 17.7 A2.8 2.8 0 1 0 43.51 17.7 Z", fill: "#FFFFFF" }
        ],
        "telegram": [
            { path: "M32 0 A32 32 0 1 0 32.01 0 Z", fill: "#27A7E7" },
            { path: "M14 31.5 L47 18.5 C48.6 17.9 50 18.9 49.5 21.4 L44 47.5 C43.6 49.4 42.4 49.8 40.8 48.9 L32.5 42.8 L28.5 46.7 C28 47.2 27.6 47.6 26.7 47.6 L27.3 39.1 L42.7 25.2 C43.4 24.6 42.6 24.2 41.7 24.8 L22.7 36.8 L14.5 34.2 C12.7 33.6 12.7 32.4 14 31.5 Z", fill: "#FFFFFF" }
        ],
        "whatsapp": [
            { path: "M32 0 A32 32 0 1 0 32.01 0 Z", fill: "#25D366" },
            { path: "M32 12 C21 12 12 20.9 12 31.9 C12 35.8 13.1 39.4 15 42.5 L12.6 51.4 L21.8 49 C24.8 50.7 28.3 51.7 32 51.7 C43 51.7 52 42.8 52 31.8 C52 20.9 43 12 32 12 Z", stroke: "#FFFFFF", width: 4 },
            { path: "M24.6 22.8 C25.3 22.8 25.8 22.9 26.2 23.8 L28.2 28.4 C28.4 29 28.3 29.5 27.9 30 L26.8 31.3 C26.5 31.7 26.5 32.1 26.8 32.6 C28.4 35.3 30.6 37.3 33.4 38.6 C33.9 38.8 34.3 38.8 34.6 38.4 L36.1 36.6 C36.5 36.1 37 36 37.6 36.3 L42 38.4 C42.6 38.7 42.8 39.2 42.6 39.9 C42.1 42.1 40 43.7 37.6 43.8 C34.6 43.9 30.6 42.4 27 39 C23.4 35.6 21.6 31.6 21.5 28.4 C21.4 25.7 22.9 23.5 24.6 22.8 Z", fill: "#FFFFFF" }
        ],
        "youtube": [
            { path: "M14 12 H50 A12 12 0 0 1 62 24 V40 A12 12 0 0 1 50 52 H14 A12 12 0 0 1 2 40 V24 A12 12 0 0 1 14 12 Z", fill: "#FF0000" },
            { path: "M26 22.5 L42.5 32 L26 41.5 Z", fill: "#FFFFFF" }
        ]
    })
    readonly property var layers: artwork[name] !== undefined ? artwork[name] : []

    implicitWidth: 64
    implicitHeight: 64

    Repeater {
        model: root.layers

        Shape {
            id: layer
            required property var modelData
            width: 64
            height: 64
            scale: Math.min(root.width, root.height) / 64
            transformOrigin: Item.TopLeft
            x: (root.width - 64 * scale) / 2
            y: (root.height - 64 * scale) / 2

            readonly property bool gradientLayer: modelData.gradient !== undefined

            ShapePath {
                fillColor: layer.modelData.template === "fill" ? root.templateColor
                           : layer.modelData.fill !== undefined ? layer.modelData.fill : "transparent"
                strokeColor: layer.modelData.template === "stroke" ? root.templateColor
                             : layer.modelData.stroke !== undefined ? layer.modelData.stroke : "transparent"
                strokeWidth: layer.modelData.width !== undefined ? layer.modelData.width : 0
                PathSvg { path: layer.gradientLayer ? "" : layer.modelData.path }
            }

            // A gradient layer, its gradient declared inside its path: the hardware renderer fills a path
            // only with a gradient declared there, not with one declared beside it (the software renderer
            // takes either).
            ShapePath {
                strokeColor: "transparent"
                strokeWidth: 0
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 64; y2: 64
                    GradientStop { position: 0; color: layer.gradientLayer ? layer.modelData.gradient[0] : "transparent" }
                    GradientStop { position: 1; color: layer.gradientLayer ? layer.modelData.gradient[1] : "transparent" }
                }
                PathSvg { path: layer.gradientLayer ? layer.modelData.path : "" }
            }
        }
    }
}
