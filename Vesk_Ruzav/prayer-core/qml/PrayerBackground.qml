import QtQuick
import QtQuick.Shapes
import VeskRuzav.PrayerCore

// Fills its area with the picture of a waqt: the sky of the picture scaled to fill (keeping its shape and
// cut at the edges), darkened by black at 8 % and by a gradient from the leading edge (black at 40 % at
// the leading edge, 15 % at 0.45, clear from 0.75), which keeps text on the leading side readable.
//
//     PrayerBackground { anchors.fill: parent; waqt: "maghrib"; set: "Small" }
Item {
    id: root

    // A waqt's case name, or "" for none (the morning picture).
    property string waqt: ""
    // The picture set ("Small" for the small widget); a set without its own picture of a waqt shows
    // the common one.
    property string set: ""

    readonly property string pictureName: PrayerPictures.backgroundName(root.waqt, root.set)
    readonly property var picture: PrayerPictures.picture(root.pictureName)
    readonly property color glowColor: root.picture.glow

    clip: true

    Item {
        id: frame
        objectName: "prayerBackgroundFrame"
        width: root.picture.width
        height: root.picture.height
        anchors.centerIn: parent
        scale: Math.max(root.width / width, root.height / height)

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: root.picture.sky[0] }
                GradientStop { position: 0.45; color: root.picture.sky[1] }
                GradientStop { position: 0.75; color: root.picture.sky[2] }
                GradientStop { position: 1; color: root.picture.sky[3] }
            }
        }

        Repeater {
            model: root.picture.stars
            delegate: Rectangle {
                required property var modelData
                x: modelData.x - modelData.radius
                y: modelData.y - modelData.radius
                width: modelData.radius * 2
                height: width
                radius: width / 2
                color: "white"
                opacity: modelData.opacity
            }
        }

        Shape {
            anchors.fill: parent
            visible: root.picture.glowRadius > 0
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: root.picture.glowX
                    centerY: root.picture.glowY
                    centerRadius: root.picture.glowRadius
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: 0; color: Qt.rgba(root.glowColor.r, root.glowColor.g, root.glowColor.b, 0.75) }
                    GradientStop { position: 0.35; color: Qt.rgba(root.glowColor.r, root.glowColor.g, root.glowColor.b, 0.3) }
                    GradientStop { position: 1; color: Qt.rgba(root.glowColor.r, root.glowColor.g, root.glowColor.b, 0) }
                }
                startX: 0
                startY: 0
                PathLine { x: frame.width; y: 0 }
                PathLine { x: frame.width; y: frame.height }
                PathLine { x: 0; y: frame.height }
                PathLine { x: 0; y: 0 }
            }
        }

        // The sun.
        Rectangle {
            visible: !root.picture.moon && root.picture.bodyRadius > 0
            x: root.picture.bodyX - root.picture.bodyRadius
            y: root.picture.bodyY - root.picture.bodyRadius
            width: root.picture.bodyRadius * 2
            height: width
            radius: width / 2
            color: root.picture.body
        }

        // The moon: a crescent between the disc's left half and a flatter arc inside it.
        Shape {
            anchors.fill: parent
            visible: root.picture.moon && root.picture.bodyRadius > 0
            readonly property real cx: root.picture.bodyX
            readonly property real cy: root.picture.bodyY
            readonly property real r: root.picture.bodyRadius
            id: moon
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillColor: root.picture.body
                startX: moon.cx
                startY: moon.cy - moon.r
                PathArc {
                    x: moon.cx; y: moon.cy + moon.r
                    radiusX: moon.r; radiusY: moon.r
                    direction: PathArc.Counterclockwise
                }
                PathArc {
                    x: moon.cx; y: moon.cy - moon.r
                    radiusX: moon.r * 1.25; radiusY: moon.r * 1.25
                    direction: PathArc.Clockwise
                }
            }
        }

        // The land: low hills along the bottom.
        Shape {
            id: hills
            anchors.fill: parent
            visible: root.picture.landHeight > 0
            readonly property real landTop: frame.height - root.picture.landHeight
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillColor: root.picture.land
                startX: 0
                startY: frame.height
                PathLine { x: 0; y: hills.landTop + 14 }
                PathQuad { x: 210; y: hills.landTop + 6; controlX: 90; controlY: hills.landTop - 16 }
                PathQuad { x: 420; y: hills.landTop + 10; controlX: 320; controlY: hills.landTop - 4 }
                PathQuad { x: frame.width; y: hills.landTop; controlX: 520; controlY: hills.landTop - 22 }
                PathLine { x: frame.width; y: frame.height }
                PathLine { x: 0; y: frame.height }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.08)
    }

    Rectangle {
        objectName: "prayerBackgroundShade"
        anchors.fill: parent
        // The gradient runs from the leading edge: from the right in right-to-left layouts.
        transform: Scale {
            xScale: root.LayoutMirroring.enabled ? -1 : 1
            origin.x: root.width / 2
        }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.4) }
            GradientStop { position: 0.45; color: Qt.rgba(0, 0, 0, 0.15) }
            GradientStop { position: 0.75; color: "transparent" }
        }
    }
}
