import QtQuick
import VeskRuzav.UiKit

// The offline map of the location screen: the chosen day's points, placed by the model on a plain canvas
// (no map tiles), joined by a line in their order, each with its time label where it fits, the latest in
// the application's green and the selected one enlarged. A tap on a marker selects its point. When the
// phone does not report (`live` false) the map is dimmed and drawn in greys.
Item {
    id: root

    property var model: null
    readonly property var colors: Theme.palette(root)
    readonly property bool live: model !== null && model.live
    readonly property color lineColor: live ? Qt.rgba(0, 0.48, 1, 0.85) : Qt.rgba(0.5, 0.5, 0.5, 0.85)
    readonly property color pointColor: live ? "#007AFF" : "#8E8E93"
    readonly property color latestColor: live ? Theme.appGreen : "#636366"

    opacity: live ? 1 : 0.4
    clip: true

    onWidthChanged: if (model) model.viewWidth = width
    onHeightChanged: if (model) model.viewHeight = height
    onModelChanged: if (model) { model.viewWidth = width; model.viewHeight = height }

    // A faint grid in place of the map's ground.
    Canvas {
        id: ground
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                      root.colors.primaryLabel.b, 0.06)
            ctx.lineWidth = 1
            for (let x = 0.5; x < width; x += 48) {
                ctx.beginPath(); ctx.moveTo(x, 0); ctx.lineTo(x, height); ctx.stroke()
            }
            for (let y = 0.5; y < height; y += 48) {
                ctx.beginPath(); ctx.moveTo(0, y); ctx.lineTo(width, y); ctx.stroke()
            }
        }
    }

    Canvas {
        id: track
        objectName: "locationTrack"
        anchors.fill: parent
        property var markers: root.model ? root.model.markers : []
        onMarkersChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (markers.length < 2)
                return
            ctx.strokeStyle = root.lineColor
            ctx.lineWidth = 4
            ctx.lineJoin = "round"
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.moveTo(markers[0].x, markers[0].y)
            for (let i = 1; i < markers.length; ++i)
                ctx.lineTo(markers[i].x, markers[i].y)
            ctx.stroke()
        }
    }

    Repeater {
        model: root.model ? root.model.markers : []
        delegate: Item {
            id: marker
            required property var modelData
            required property int index
            objectName: "locationMarker" + index
            readonly property bool latest: modelData.latest
            readonly property bool selected: modelData.selected
            x: modelData.x
            y: modelData.y
            z: selected ? 3 : (latest ? 2 : 1)

            Rectangle {
                objectName: "locationMarkerDot"
                readonly property real size: marker.latest ? 22 : 14
                width: size
                height: size
                radius: size / 2
                x: -size / 2
                y: -size / 2
                color: marker.latest ? root.latestColor : root.pointColor
                border.color: "white"
                border.width: 2.5
                scale: marker.selected ? 1.4 : 1
                TapHandler { onTapped: root.model.select(marker.modelData.t) }
            }
            Text {
                objectName: "locationMarkerTime"
                visible: text !== ""
                x: 10
                y: -height / 2
                text: marker.modelData.label
                textFormat: Text.PlainText
                color: root.colors.primaryLabel
                style: Text.Outline
                styleColor: root.colors.appBackground
                font.pixelSize: 11
                font.weight: Font.Medium
                LayoutMirroring.enabled: false
            }
        }
    }

    // The scale bar, under the day chips at the leading edge.
    Item {
        objectName: "locationScale"
        visible: root.model !== null && root.model.scaleLength > 0
        x: 20
        y: 96
        width: bar.width
        height: 22
        Text {
            id: scaleLabel
            objectName: "locationScaleText"
            text: root.model ? root.model.scaleText : ""
            textFormat: Text.PlainText
            color: root.colors.secondaryLabel
            font.pixelSize: 11
            font.weight: Font.Medium
        }
        Rectangle {
            id: bar
            anchors.top: scaleLabel.bottom
            anchors.topMargin: 2
            width: root.model ? root.model.scaleLength : 0
            height: 3
            radius: 1.5
            color: root.colors.secondaryLabel
        }
    }
}
