import QtQuick
import VeskRuzav.UiKit

// A glass card with a coloured glow along its top or bottom edge.
//
//     BloomCard { tint: Theme.accentGreen; edge: BloomEdge.Bottom; ColumnLayout { anchors.fill: parent } }
//
// Light scheme: the glow alone, dimmed and shifted to the right. Dark scheme: a fixed dark
// base, the glow, a shade from the opposite edge to the centre and a faint hairline. Under all of it
// lies the GlassCard surface.
GlassCard {
    id: root

    property color tint: Theme.colors(dark).accentGreen
    property real cornerRadius: 26
    // A factor on the glow's opacity.
    property real intensity: 1
    property int edge: BloomEdge.Top

    readonly property var glow: KitResources.bloomLayers(width, height, edge, dark, intensity)

    underlay: [
        Item {
            anchors.fill: parent

            Rectangle {
                objectName: "bloomBase"
                visible: root.dark
                anchors.fill: parent
                radius: root.cornerRadius
                color: Qt.rgba(14 / 255, 18 / 255, 17 / 255, 1)
            }

            // The glow: each ellipse a radial fade from the tint to clear that reaches past the ellipse
            // by its blur radius, clipped to the card's rounded shape; painted the same by every renderer.
            Canvas {
                id: glowLayer
                objectName: "bloomGlow"
                anchors.fill: parent

                readonly property var layers: root.glow
                readonly property color tint: root.tint
                readonly property real cornerRadius: Math.min(root.cornerRadius, width / 2, height / 2)
                onLayersChanged: requestPaint()
                onTintChanged: requestPaint()

                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const r = cornerRadius
                    ctx.beginPath()
                    ctx.moveTo(r, 0)
                    ctx.arcTo(width, 0, width, height, r)
                    ctx.arcTo(width, height, 0, height, r)
                    ctx.arcTo(0, height, 0, 0, r)
                    ctx.arcTo(0, 0, width, 0, r)
                    ctx.closePath()
                    ctx.clip()
                    for (const ellipse of layers) {
                        const outer = ellipse.width / 2 + ellipse.blurRadius
                        if (outer <= 0 || ellipse.opacity <= 0)
                            continue
                        const edgeAt = ellipse.width / 2 / outer
                        const alpha = tint.a * ellipse.opacity
                        const gradient = ctx.createRadialGradient(0, 0, 0, 0, 0, outer)
                        gradient.addColorStop(0, Qt.rgba(tint.r, tint.g, tint.b, alpha))
                        gradient.addColorStop(Math.max(0, 2 * edgeAt - 1), Qt.rgba(tint.r, tint.g, tint.b, alpha))
                        gradient.addColorStop(edgeAt, Qt.rgba(tint.r, tint.g, tint.b, alpha / 2))
                        gradient.addColorStop(1, Qt.rgba(tint.r, tint.g, tint.b, 0))
                        ctx.save()
                        ctx.translate(ellipse.x + ellipse.width / 2, ellipse.y + ellipse.height / 2)
                        ctx.scale(1, (ellipse.height / 2 + ellipse.blurRadius) / outer)
                        ctx.fillStyle = gradient
                        ctx.beginPath()
                        ctx.arc(0, 0, outer, 0, 2 * Math.PI)
                        ctx.fill()
                        ctx.restore()
                    }
                }
            }

            // The shade: black at 18 % at the edge opposite the glow, clear at the centre.
            Rectangle {
                objectName: "bloomShade"
                visible: root.dark
                anchors.fill: parent
                radius: root.cornerRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: root.edge === BloomEdge.Bottom ? Qt.rgba(0, 0, 0, 0.18) : "transparent" }
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: root.edge === BloomEdge.Bottom ? "transparent" : Qt.rgba(0, 0, 0, 0.18) }
                }
            }

            Rectangle {
                objectName: "bloomStroke"
                visible: root.dark
                anchors.fill: parent
                anchors.margins: -0.5
                radius: root.cornerRadius + 0.5
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.06)
            }
        }
    ]
}
