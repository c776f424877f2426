import QtQuick

// The round flag of a language ("flag_" plus its flag code: gb, bd, sa, tr, my, id, de, fr, cn, es, ru,
// jp), drawn to fill its square and clipped to a circle. An unknown code draws a neutral disc.
Canvas {
    id: root

    property string flagCode

    implicitWidth: 26
    implicitHeight: 26
    antialiasing: true
    onFlagCodeChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function stripes(ctx, colors, vertical) {
        const n = colors.length
        for (let i = 0; i < n; ++i) {
            ctx.fillStyle = colors[i]
            if (vertical)
                ctx.fillRect(i / n, 0, 1 / n + 0.01, 1)
            else
                ctx.fillRect(0, i / n, 1, 1 / n + 0.01)
        }
    }

    function disc(ctx, x, y, r, color) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, 2 * Math.PI)
        ctx.fillStyle = color
        ctx.fill()
    }

    function star(ctx, x, y, r, color) {
        ctx.beginPath()
        for (let i = 0; i < 10; ++i) {
            const a = -Math.PI / 2 + i * Math.PI / 5
            const d = i % 2 === 0 ? r : r * 0.4
            ctx.lineTo(x + d * Math.cos(a), y + d * Math.sin(a))
        }
        ctx.closePath()
        ctx.fillStyle = color
        ctx.fill()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        if (s <= 0)
            return
        ctx.save()
        ctx.translate((width - s) / 2, (height - s) / 2)
        ctx.scale(s, s)
        ctx.beginPath()
        ctx.arc(0.5, 0.5, 0.5, 0, 2 * Math.PI)
        ctx.clip()
        switch (flagCode) {
        case "gb":
            ctx.fillStyle = "#012169"; ctx.fillRect(0, 0, 1, 1)
            ctx.strokeStyle = "#FFFFFF"; ctx.lineWidth = 0.2
            ctx.beginPath(); ctx.moveTo(0, 0); ctx.lineTo(1, 1); ctx.moveTo(1, 0); ctx.lineTo(0, 1); ctx.stroke()
            ctx.strokeStyle = "#C8102E"; ctx.lineWidth = 0.07
            ctx.beginPath(); ctx.moveTo(0, 0); ctx.lineTo(1, 1); ctx.moveTo(1, 0); ctx.lineTo(0, 1); ctx.stroke()
            ctx.fillStyle = "#FFFFFF"; ctx.fillRect(0.38, 0, 0.24, 1); ctx.fillRect(0, 0.38, 1, 0.24)
            ctx.fillStyle = "#C8102E"; ctx.fillRect(0.43, 0, 0.14, 1); ctx.fillRect(0, 0.43, 1, 0.14)
            break
        case "bd":
            ctx.fillStyle = "#006A4E"; ctx.fillRect(0, 0, 1, 1)
            disc(ctx, 0.45, 0.5, 0.24, "#F42A41")
            break
        case "sa":
            ctx.fillStyle = "#006C35"; ctx.fillRect(0, 0, 1, 1)
            ctx.fillStyle = "#FFFFFF"
            ctx.fillRect(0.22, 0.36, 0.56, 0.07)
            ctx.fillRect(0.28, 0.47, 0.44, 0.04)
            ctx.fillRect(0.25, 0.62, 0.5, 0.035)
            break
        case "tr":
            ctx.fillStyle = "#E30A17"; ctx.fillRect(0, 0, 1, 1)
            disc(ctx, 0.42, 0.5, 0.22, "#FFFFFF")
            disc(ctx, 0.47, 0.5, 0.18, "#E30A17")
            star(ctx, 0.68, 0.5, 0.1, "#FFFFFF")
            break
        case "my":
            for (let i = 0; i < 14; ++i) {
                ctx.fillStyle = i % 2 === 0 ? "#CC0001" : "#FFFFFF"
                ctx.fillRect(0, i / 14, 1, 1 / 14 + 0.01)
            }
            ctx.fillStyle = "#010066"; ctx.fillRect(0, 0, 0.55, 0.57)
            disc(ctx, 0.24, 0.285, 0.15, "#FFCC00")
            disc(ctx, 0.28, 0.285, 0.125, "#010066")
            star(ctx, 0.42, 0.285, 0.08, "#FFCC00")
            break
        case "id":
            stripes(ctx, ["#CE1126", "#FFFFFF"], false)
            break
        case "de":
            stripes(ctx, ["#000000", "#DD0000", "#FFCE00"], false)
            break
        case "fr":
            stripes(ctx, ["#0055A4", "#FFFFFF", "#EF4135"], true)
            break
        case "cn":
            ctx.fillStyle = "#DE2910"; ctx.fillRect(0, 0, 1, 1)
            star(ctx, 0.3, 0.32, 0.15, "#FFDE00")
            star(ctx, 0.52, 0.16, 0.05, "#FFDE00")
            star(ctx, 0.62, 0.28, 0.05, "#FFDE00")
            star(ctx, 0.62, 0.43, 0.05, "#FFDE00")
            star(ctx, 0.52, 0.54, 0.05, "#FFDE00")
            break
        case "es":
            ctx.fillStyle = "#AA151B"; ctx.fillRect(0, 0, 1, 1)
            ctx.fillStyle = "#F1BF00"; ctx.fillRect(0, 0.25, 1, 0.5)
            break
        case "ru":
            stripes(ctx, ["#FFFFFF", "#0039A6", "#D52B1E"], false)
            break
        case "jp":
            ctx.fillStyle = "#FFFFFF"; ctx.fillRect(0, 0, 1, 1)
            disc(ctx, 0.5, 0.5, 0.3, "#BC002D")
            break
        default:
            ctx.fillStyle = "#9CA3AF"; ctx.fillRect(0, 0, 1, 1)
        }
        ctx.restore()
        // A hairline keeps white flags apart from a white card.
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, s / 2 - 0.5, 0, 2 * Math.PI)
        ctx.strokeStyle = Qt.rgba(0, 0, 0, 0.12)
        ctx.lineWidth = 1
        ctx.stroke()
    }
}
