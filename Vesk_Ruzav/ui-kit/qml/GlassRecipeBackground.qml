import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// The kit's glass recipe in one shape, meant to be placed behind content (fill its parent), drawn back
// to front: the ultra-thin material; a sheen from the top-leading to the bottom-trailing corner (the
// primary colour at 8 %, 5 % and 1 %, then clear); the outline in the primary colour at 20 %, 0.7 points
// wide. Used through GlassCapsuleBackground, GlassRoundedRectangleBackground and GlassCircleBackground.
Item {
    id: root

    // "capsule", "roundedRectangle" or "circle".
    property string shape: "roundedRectangle"
    // The corner radius of the rounded rectangle.
    property real radius: 22

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property real lineWidth: 0.7
    // The circle is the largest one centred in the item.
    readonly property real side: Math.min(width, height)
    readonly property real shapeWidth: shape === "circle" ? side : width
    readonly property real shapeHeight: shape === "circle" ? side : height
    readonly property real cornerRadius: shape === "roundedRectangle"
                                         ? Math.max(0, Math.min(radius, shapeWidth / 2, shapeHeight / 2))
                                         : Math.min(shapeWidth, shapeHeight) / 2
    readonly property bool mirrored: LayoutMirroring.enabled

    function tinted(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, primary.a * alpha)
    }

    // A rounded rectangle of that size and radius, inset by `inset` on every side.
    function outline(w, h, r, inset) {
        const x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset
        const k = Math.max(0, r - inset)
        if (x1 <= x0 || y1 <= y0)
            return ""
        return "M " + (x0 + k) + " " + y0 + " L " + (x1 - k) + " " + y0
            + " A " + k + " " + k + " 0 0 1 " + x1 + " " + (y0 + k)
            + " L " + x1 + " " + (y1 - k)
            + " A " + k + " " + k + " 0 0 1 " + (x1 - k) + " " + y1
            + " L " + (x0 + k) + " " + y1
            + " A " + k + " " + k + " 0 0 1 " + x0 + " " + (y1 - k)
            + " L " + x0 + " " + (y0 + k)
            + " A " + k + " " + k + " 0 0 1 " + (x0 + k) + " " + y0 + " Z"
    }

    Shape {
        objectName: "glassRecipe"
        x: (root.width - root.shapeWidth) / 2
        y: (root.height - root.shapeHeight) / 2
        width: root.shapeWidth
        height: root.shapeHeight

        ShapePath {
            strokeColor: "transparent"
            fillColor: root.colors.ultraThinMaterial
            PathSvg { path: root.outline(root.shapeWidth, root.shapeHeight, root.cornerRadius, 0) }
        }

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: root.mirrored ? root.shapeWidth : 0
                y1: 0
                x2: root.mirrored ? 0 : root.shapeWidth
                y2: root.shapeHeight
                GradientStop { position: 0.0; color: root.tinted(0.08) }
                GradientStop { position: 0.2; color: root.tinted(0.05) }
                GradientStop { position: 0.4; color: root.tinted(0.01) }
                GradientStop { position: 0.6; color: root.tinted(0) }
                GradientStop { position: 0.8; color: root.tinted(0) }
                GradientStop { position: 1.0; color: root.tinted(0) }
            }
            PathSvg { path: root.outline(root.shapeWidth, root.shapeHeight, root.cornerRadius, 0) }
        }

        ShapePath {
            fillColor: "transparent"
            strokeColor: root.tinted(0.2)
            strokeWidth: root.lineWidth
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathSvg { path: root.outline(root.shapeWidth, root.shapeHeight, root.cornerRadius, root.lineWidth / 2) }
        }
    }
}
