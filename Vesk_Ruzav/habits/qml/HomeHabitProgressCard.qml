import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The habit card of the home screen: today's progress as a ring with its percentage, the done and total
// counts, "Daily Goals" with a line for the progress so far and a call to action; green from half of
// the habits done, blue before. A click anywhere on it emits `tapped` (the home screen then shows the
// Habits tab, and records the tap). The card records nothing itself. The counts come from its own model
// unless the home screen gives them (then `model` may be null).
//
//     HomeHabitProgressCard { model: null; completed: home.habitCompleted; total: home.habitTotal; onTapped: home.open("habits") }
T.AbstractButton {
    id: root
    objectName: "homeHabitProgressCard"

    property HomeHabitCardModel model: HomeHabitCardModel { }
    property int completed: model ? model.completed : 0
    property int total: model ? model.total : 0

    signal tapped()

    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var colors: Theme.palette(root)
    readonly property var band: model ? model.bandOf(completed, total) : ({ message: "", callToAction: "", showsArrow: true, isGreen: false, progress: 0 })
    readonly property real progress: band.progress
    readonly property color accent: band.isGreen ? (dark ? Qt.rgba(52 / 255, 211 / 255, 153 / 255, 1) : Qt.rgba(22 / 255, 122 / 255, 79 / 255, 1))
                                                 : (dark ? Qt.rgba(96 / 255, 165 / 255, 250 / 255, 1) : Qt.rgba(30 / 255, 79 / 255, 175 / 255, 1))
    // The fraction the ring and the percentage show, animated towards `progress`.
    property real animatedProgress: 0
    property bool appeared: false

    function refresh() {
        if (model)
            model.refresh()
    }

    implicitWidth: 320
    implicitHeight: 200
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTrId("Daily Goals")

    onClicked: root.tapped()
    onVisibleChanged: if (visible) refresh()
    onProgressChanged: {
        if (!appeared)
            return
        ringAnimation.stop()
        ringAnimation.duration = 600
        ringAnimation.to = progress
        ringAnimation.start()
    }
    Component.onCompleted: {
        refresh()
        appeared = true
        ringAnimation.duration = 1200
        ringAnimation.to = progress
        ringAnimation.start()
    }

    NumberAnimation {
        id: ringAnimation
        objectName: "homeHabitRingAnimation"
        target: root
        property: "animatedProgress"
        easing.type: Easing.InOutQuad
    }

    background: BloomCard {
        tint: root.accent
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }

    contentItem: Item {
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Item {
                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    Layout.alignment: Qt.AlignTop
                    Canvas {
                        id: ring
                        objectName: "homeHabitRing"
                        anchors.fill: parent
                        readonly property real fraction: root.animatedProgress
                        readonly property color accent: root.accent
                        readonly property real trackOpacity: root.dark ? 0.25 : 0.18
                        onFractionChanged: requestPaint()
                        onAccentChanged: requestPaint()
                        onTrackOpacityChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            ctx.lineWidth = 5
                            const r = width / 2 - 2.5
                            ctx.strokeStyle = Qt.rgba(accent.r, accent.g, accent.b, trackOpacity)
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                            ctx.stroke()
                            if (fraction > 0) {
                                ctx.lineCap = "round"
                                ctx.strokeStyle = accent
                                ctx.beginPath()
                                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.min(1, fraction))
                                ctx.stroke()
                            }
                        }
                    }
                    Text {
                        objectName: "homeHabitPercent"
                        anchors.centerIn: parent
                        text: Theme.localeDigits(Math.trunc(root.animatedProgress * 100 + 1e-9) + "%")
                        font: Theme.appFont(13, Font.Black)
                        color: root.accent
                    }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: countText.implicitWidth + 24
                    implicitHeight: countText.implicitHeight + 12
                    radius: height / 2
                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.dark ? 0.22 : 0.12)
                    Text {
                        id: countText
                        objectName: "homeHabitCount"
                        anchors.centerIn: parent
                        text: Theme.count(root.completed) + " / " + Theme.count(root.total)
                        font: Theme.appFont(14, Font.Bold)
                        color: root.accent
                    }
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "homeHabitHeading"
                    Layout.fillWidth: true
                    text: qsTrId("Daily Goals")
                    font: Theme.appFont(20, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "homeHabitMessage"
                    Layout.fillWidth: true
                    text: root.band.message === "" ? "" : qsTrId(root.band.message)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.appFont(14, Font.DemiBold)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "homeHabitAction"
                    text: root.band.callToAction === "" ? "" : qsTrId(root.band.callToAction)
                    font: Theme.appFont(15, Font.Bold)
                    color: root.accent
                }
                HabitSheetSymbol {
                    objectName: "homeHabitArrow"
                    visible: root.band.showsArrow
                    name: "arrow.forward"
                    pointSize: 14
                    weight: Font.Bold
                    color: root.accent
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
