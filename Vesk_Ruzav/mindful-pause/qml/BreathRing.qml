import QtQuick
import Qt5Compat.GraphicalEffects as Effects

// The glowing ring of the pause screen, `diameter` points across: a faint white glow that brightens
// towards the edge, inside a white ring whose brightness runs around it, with two soft halos of the
// ring behind it. It turns once every 24 seconds for as long as it is shown.
//
//     BreathRing { diameter: breathing ? 230 : 99 }
Item {
    id: ring

    property real diameter: 99
    // The turn, 0 to 360 degrees; runs by itself.
    property real turn: 0

    width: diameter
    height: diameter
    implicitWidth: diameter
    implicitHeight: diameter

    // Shader effects draw only with a hardware renderer; the software one draws the sharp ring alone.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    // The drawing is made once at the largest size the pause screen uses, with room for the halos, and
    // scaled to the diameter.
    readonly property real drawnDiameter: 230
    readonly property real margin: 48

    NumberAnimation on turn {
        from: 0
        to: 360
        duration: 24000
        loops: Animation.Infinite
        running: ring.visible
    }

    Item {
        id: group
        width: ring.drawnDiameter + 2 * ring.margin
        height: width
        anchors.centerIn: parent
        scale: ring.diameter / ring.drawnDiameter
        rotation: ring.turn

        // The glow inside the ring.
        Canvas {
            anchors.fill: parent
            renderStrategy: Canvas.Cooperative

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const c = width / 2
                const r = ring.drawnDiameter / 2
                const glow = ctx.createRadialGradient(c, c, 0, c, c, r)
                glow.addColorStop(0, Qt.rgba(1, 1, 1, 0))
                glow.addColorStop(0.55, Qt.rgba(1, 1, 1, 0.04))
                glow.addColorStop(1, Qt.rgba(1, 1, 1, 0.18))
                ctx.fillStyle = glow
                ctx.beginPath()
                ctx.arc(c, c, r, 0, 2 * Math.PI)
                ctx.fill()
            }
        }

        // The ring itself, drawn inside the border; the halos are made from it.
        Canvas {
            id: drawing
            objectName: "breathRingDrawing"
            anchors.fill: parent
            visible: !ring.effectsAvailable
            renderStrategy: Canvas.Cooperative

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const c = width / 2
                const r = ring.drawnDiameter / 2
                const line = 7
                const edge = ctx.createConicalGradient(c, c, 0)
                edge.addColorStop(0, Qt.rgba(1, 1, 1, 1))
                edge.addColorStop(0.22, Qt.rgba(1, 1, 1, 0.62))
                edge.addColorStop(0.48, Qt.rgba(1, 1, 1, 0.95))
                edge.addColorStop(0.72, Qt.rgba(1, 1, 1, 0.55))
                edge.addColorStop(1, Qt.rgba(1, 1, 1, 1))
                ctx.strokeStyle = edge
                ctx.lineWidth = line
                ctx.miterLimit = 10
                ctx.beginPath()
                ctx.arc(c, c, r - line / 2, 0, 2 * Math.PI)
                ctx.stroke()
            }
        }

        Loader {
            anchors.fill: parent
            active: ring.effectsAvailable
            sourceComponent: Item {
                Effects.GaussianBlur {
                    anchors.fill: parent
                    source: drawing
                    radius: 32
                    samples: 65
                    transparentBorder: true
                    opacity: 0.35
                }
                Effects.GaussianBlur {
                    anchors.fill: parent
                    source: drawing
                    radius: 14
                    samples: 29
                    transparentBorder: true
                    opacity: 0.7
                }
                Effects.GaussianBlur {
                    anchors.fill: parent
                    source: drawing
                    radius: 2
                    samples: 5
                    transparentBorder: true
                }
            }
        }
    }
}
