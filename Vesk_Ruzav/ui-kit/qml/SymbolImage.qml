import QtQuick
import QtQuick.Shapes
import VeskRuzav.UiKit

// A symbol image by name ("xmark", "chevron.left", ...; see SystemSymbols), drawn at a font size and
// weight like a text glyph. Directional symbols turn round in right-to-left layouts. A name the set
// does not have draws nothing; pick names with Theme.availableSymbolName.
Item {
    id: root

    // Shader effects (blur, shadows, masks) draw only with a hardware renderer; with the software one
    // (offscreen tests, machines without a GPU) the component draws without them.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    property string name
    property real pointSize: 17
    property int weight: Font.Normal
    property color color: Theme.palette(root).primaryLabel

    readonly property var symbol: KitResources.symbol(name)
    readonly property bool available: symbol.path !== undefined
    readonly property bool mirrored: available && symbol.directional && root.LayoutMirroring.enabled

    implicitWidth: Math.round(pointSize * 1.2)
    implicitHeight: Math.round(pointSize * 1.2)

    Shape {
        id: shape
        visible: root.available
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        x: (root.width - 24 * scale) / 2
        y: (root.height - 24 * scale) / 2
        layer.enabled: root.effectsAvailable
        layer.samples: 4
        transform: Scale {
            origin.x: 12
            xScale: root.mirrored ? -1 : 1
        }

        ShapePath {
            strokeColor: root.color
            // Heavier weights draw thicker lines: 1.7 at regular, 2.6 at bold (in the 24-point box).
            strokeWidth: 1.7 + Math.max(0, root.weight - Font.Normal) / 100 * 0.3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: root.available ? root.symbol.path : ""
            }
        }
    }
}
