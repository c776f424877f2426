import QtQuick

// The small filled symbols of the welcome step and the choice sheets: "checkmark.circle.fill",
// "translate", "circle.lefthalf.filled", "sun.max.fill" and "moon.fill", drawn in `color` to fill a
// square of `pointSize` points.
Canvas {
    id: root

    property string name
    property real pointSize: 17
    property color color: "black"
    // The colour of the check inside the filled circle.
    property color innerColor: "white"

    implicitWidth: pointSize
    implicitHeight: pointSize
    antialiasing: true
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onInnerColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        if (s <= 0)
            return
        ctx.save()
        ctx.translate((width - s) / 2, (height - s) / 2)
        ctx.scale(s / 24, s / 24)
        ctx.fillStyle = root.color
        ctx.strokeStyle = root.color
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (name) {
        case "checkmark.circle.fill":
            ctx.beginPath(); ctx.arc(12, 12, 11, 0, 2 * Math.PI); ctx.fill()
            ctx.strokeStyle = root.innerColor; ctx.lineWidth = 2.6
            ctx.beginPath(); ctx.moveTo(7, 12.5); ctx.lineTo(10.5, 16); ctx.lineTo(17, 8.5); ctx.stroke()
            break
        case "translate":
            ctx.lineWidth = 2.2
            // A character box and a Latin "A".
            ctx.beginPath(); ctx.moveTo(2.5, 5); ctx.lineTo(12.5, 5); ctx.moveTo(7.5, 2.5); ctx.lineTo(7.5, 5)
            ctx.moveTo(10.5, 5); ctx.quadraticCurveTo(9, 11, 3, 14); ctx.moveTo(5.5, 8); ctx.quadraticCurveTo(8, 11.5, 12, 13)
            ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 21.5); ctx.lineTo(16.5, 10); ctx.lineTo(21, 21.5)
            ctx.moveTo(13.6, 17.5); ctx.lineTo(19.4, 17.5); ctx.stroke()
            break
        case "circle.lefthalf.filled":
            ctx.lineWidth = 2
            ctx.beginPath(); ctx.arc(12, 12, 9.5, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 12, 9.5, Math.PI / 2, 3 * Math.PI / 2); ctx.closePath(); ctx.fill()
            break
        case "sun.max.fill":
            ctx.beginPath(); ctx.arc(12, 12, 5, 0, 2 * Math.PI); ctx.fill()
            ctx.lineWidth = 2.2
            ctx.beginPath()
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4
                ctx.moveTo(12 + 8 * Math.cos(a), 12 + 8 * Math.sin(a))
                ctx.lineTo(12 + 10.5 * Math.cos(a), 12 + 10.5 * Math.sin(a))
            }
            ctx.stroke()
            break
        case "moon.fill":
            ctx.beginPath(); ctx.arc(12, 12, 9.5, 0, 2 * Math.PI); ctx.clip()
            ctx.fillRule = Qt.OddEvenFill
            ctx.beginPath()
            ctx.arc(12, 12, 9.5, 0, 2 * Math.PI)
            ctx.moveTo(24.5, 8)
            ctx.arc(16.5, 8, 8, 0, 2 * Math.PI)
            ctx.fill()
            break
        }
        ctx.restore()
    }
}
