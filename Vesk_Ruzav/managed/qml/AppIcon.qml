import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Managed

// The icon of one app of a managed phone as a rounded square (corner radius a quarter of the edge): the
// image at the address the shared AppIcons looked up for its bundle identifier (https, or this machine in
// tests; fetched and read within AppIcons' limits); until it is shown, and when there is none, a tile in
// two colours of the identifier's own with the name's initial. It looks no identifier up itself and
// redraws when the lookup's answers arrive.
//
//     AppIcon { bundleId: "com.example.app"; size: 30 }
Item {
    id: root

    property string bundleId
    // Only the fallback's letter comes from it.
    property string name: { ManagedViewHelpers.iconsRevision; return ManagedViewHelpers.appName(root.bundleId) }
    property real size: 30

    readonly property bool showsImage: image.hasImage
    readonly property real cornerRadius: size * 0.25
    readonly property real hue: ManagedViewHelpers.stableHue(root.bundleId) / 360

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Canvas {
        id: tile
        objectName: "appIconTile"
        anchors.fill: parent
        visible: !root.showsImage

        readonly property color first: Qt.hsva(root.hue, 0.55, 0.8, 1)
        readonly property color second: Qt.hsva((root.hue + 0.08) % 1, 0.7, 0.55, 1)
        readonly property bool mirrored: root.LayoutMirroring.enabled

        onFirstChanged: requestPaint()
        onMirroredChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            const w = width, h = height, r = Math.min(root.cornerRadius, w / 2, h / 2)
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(r, 0)
            ctx.lineTo(w - r, 0)
            ctx.arcTo(w, 0, w, r, r)
            ctx.lineTo(w, h - r)
            ctx.arcTo(w, h, w - r, h, r)
            ctx.lineTo(r, h)
            ctx.arcTo(0, h, 0, h - r, r)
            ctx.lineTo(0, r)
            ctx.arcTo(0, 0, r, 0, r)
            ctx.closePath()
            // From the top leading corner to the bottom trailing one.
            const gradient = mirrored ? ctx.createLinearGradient(w, 0, 0, h) : ctx.createLinearGradient(0, 0, w, h)
            gradient.addColorStop(0, first)
            gradient.addColorStop(1, second)
            ctx.fillStyle = gradient
            ctx.fill()
        }
    }

    Text {
        objectName: "appIconLetter"
        anchors.centerIn: parent
        visible: !root.showsImage
        text: ManagedViewHelpers.initial(root.name)
        textFormat: Text.PlainText
        color: "white"
        font: Theme.appFont(root.size * 0.5, Font.Bold)
    }

    AppIconImage {
        id: image
        objectName: "appIconImage"
        anchors.fill: parent
        bundleId: root.bundleId
        revision: ManagedViewHelpers.iconsRevision
        radius: root.cornerRadius
    }
}
